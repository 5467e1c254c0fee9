/*
 * Builds the text of the grant audit. Report works out the start of the window once and passes it
 * to ListTotals and ListRefusals, which append to one shared stream inside a single read
 * transaction. An error from either list discards the text gathered so far.
 */
#include "Server/Admin/GrantAudit.h"

#include <sstream>

#include "Server/TimeText.h"
#include "Server/Utf8Text.h"

namespace server {

namespace {

Status ListTotals(DbConnection& db, const TitleConfig& config, std::int64_t since, std::int64_t limit,
                  std::ostringstream& out) {
  // Counts across all currencies, so "none" appears only when no currency of the title had a
  // player over its total.
  int lines = 0;
  for (const auto& [code, total] : config.grants().auditTotals) {
    // Each currency is queried with its own total from the title; a currency without an audit
    // total is not listed.
    auto rows = db.Run("audit.grantTotals", {since, code, total, limit});
    if (!rows) return rows.error();
    for (const DbRow& row : rows->rows) {
      out << "  " << Utf8Text::Escape(row.Text(0)) << "  " << Utf8Text::Escape(code) << " " << row.Int(1) << " in " << row.Int(2)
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
    out << "  " << Utf8Text::Escape(row.Text(0)) << "  " << Utf8Text::Escape(row.Text(1)) << " " << Utf8Text::Escape(row.Text(2)) << " "
        << Utf8Text::Escape(row.Text(3)) << " x" << row.Int(4) << ", " << row.Int(5) << " asked in all\n";
  }
  if (rows->empty()) out << "  none\n";
  return Ok{};
}

}  // namespace

Result<std::string> GrantAudit::Report(const TitleConfig& config, std::int64_t hours, std::int64_t limit) const {
  // An hour is 3,600,000 ms, so 24 hours put the start 86,400,000 ms before now.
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
