#include "Server/Admin/GrantAudit.h"

#include <sstream>

#include "Server/TimeText.h"
#include "Server/Utf8Text.h"

namespace server {

Result<GrantFindings> GrantAudit::Find(const TitleConfig& config, std::int64_t hours, std::int64_t limit) const {
  GrantFindings findings;
  findings.sinceMs = m_clock.NowMs() - hours * 3'600'000;
  Status read = m_pool.Transact(TxMode::Read, [&](DbConnection& db) -> Status {
    for (const auto& [code, total] : config.grants().auditTotals) {
      auto rows = db.Run("audit.grantTotals", {findings.sinceMs, code, total, limit});
      if (!rows) return rows.error();
      for (const DbRow& row : rows->rows) findings.totals.push_back({row.Text(0), code, row.Int(1), row.Int(2), total});
    }
    auto rows = db.Run("audit.refusals", {findings.sinceMs, limit});
    if (!rows) return rows.error();
    for (const DbRow& row : rows->rows) {
      findings.refused.push_back({row.Text(0), row.Text(1), row.Text(2), row.Text(3), row.Int(4), row.Int(5)});
    }
    return Ok{};
  });
  if (!read) return read.error();
  return findings;
}

Result<std::string> GrantAudit::Report(const TitleConfig& config, std::int64_t hours, std::int64_t limit) const {
  auto found = Find(config, hours, limit);
  if (!found) return found.error();
  const GrantFindings& findings = found.value();
  std::ostringstream out;
  out << "server-function grants since " << TimeText::Format(findings.sinceMs) << " (" << hours << " h)\n";
  out << "players over the audit totals:\n";
  for (const GrantFindings::Total& total : findings.totals) {
    out << "  " << Utf8Text::Escape(total.playerId) << "  " << Utf8Text::Escape(total.code) << " " << total.granted
        << " in " << total.grants << " grant(s), over " << total.auditTotal << "\n";
  }
  if (findings.totals.empty()) out << "  none\n";
  out << "refused grants:\n";
  for (const GrantFindings::Refused& refused : findings.refused) {
    out << "  " << Utf8Text::Escape(refused.playerId) << "  " << Utf8Text::Escape(refused.function) << " "
        << Utf8Text::Escape(refused.code) << " " << Utf8Text::Escape(refused.error) << " x" << refused.times << ", "
        << refused.asked << " asked in all\n";
  }
  if (findings.refused.empty()) out << "  none\n";
  return out.str();
}

}  // namespace server
