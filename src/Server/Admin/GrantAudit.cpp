#include "Server/Admin/GrantAudit.h"

#include <cstdio>
#include <sstream>

#include "Server/TimeText.h"

namespace server {

namespace {

// A terminal must not act on what players or configurations put in a text.
std::string Printable(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f || c == '\\') {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

Status ListTotals(DbConnection& db, const TitleConfig& config, std::int64_t since, std::int64_t limit,
                  std::ostringstream& out) {
  int lines = 0;
  for (const auto& [code, total] : config.grants().auditTotals) {
    auto rows = db.Run("audit.grantTotals", {since, code, total, limit});
    if (!rows) return rows.error();
    for (const DbRow& row : rows->rows) {
      out << "  " << Printable(row.Text(0)) << "  " << Printable(code) << " " << row.Int(1) << " in " << row.Int(2)
          << " grant(s), over " << total << "\n";
      ++lines;
    }
  }
  if (lines == 0) out << "  none\n";
  return Ok{};
}

Status ListRefusals(DbConnection& db, std::int64_t since, std::int64_t limit, std::ostringstream& out) {
  auto rows = db.Run("audit.refusals", {since, limit});
  if (!rows) return rows.error();
  for (const DbRow& row : rows->rows) {
    out << "  " << Printable(row.Text(0)) << "  " << Printable(row.Text(1)) << " " << Printable(row.Text(2)) << " "
        << Printable(row.Text(3)) << " x" << row.Int(4) << ", " << row.Int(5) << " asked in all\n";
  }
  if (rows->empty()) out << "  none\n";
  return Ok{};
}

}  // namespace

Result<std::string> GrantAudit::Report(const TitleConfig& config, std::int64_t hours, std::int64_t limit) const {
  const std::int64_t since = m_clock.NowMs() - hours * 3'600'000;
  return m_pool.Transact(TxMode::Read, [&](DbConnection& db) -> Result<std::string> {
    std::ostringstream out;
    out << "server-function grants since " << TimeText::Format(since) << " (" << hours << " h)\n";
    out << "players over the audit totals:\n";
    if (Status listed = ListTotals(db, config, since, limit, out); !listed) return listed.error();
    out << "refused grants:\n";
    if (Status listed = ListRefusals(db, since, limit, out); !listed) return listed.error();
    return out.str();
  });
}

}  // namespace server
