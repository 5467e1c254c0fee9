#include "Server/Admin/AdminHistory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "Server/TimeText.h"
#include "Server/Utf8Text.h"

namespace server {

std::string AdminHistory::OperatorName() {
  const uid_t uid = getuid();
  std::string name = std::to_string(uid);
  if (const passwd* entry = getpwuid(uid); entry != nullptr && entry->pw_name != nullptr) name = entry->pw_name;
  // Behind sudo the account is root; the person is the one sudo names.
  if (const char* sudoUser = std::getenv("SUDO_USER"); sudoUser != nullptr && *sudoUser != '\0' && uid == 0) {
    name += " (sudo by " + std::string(sudoUser) + ")";
  }
  return name;
}

Status AdminHistory::Record(DbConnection& db, const Clock& clock, const std::string& command,
                            const std::string& details) {
  return Record(db, clock, TrailEntry{{}, command, details, {}, {}});
}

Status AdminHistory::Record(DbConnection& db, const Clock& clock, const TrailEntry& entry) {
  const auto orNull = [](const std::string& text) -> DbValue {
    if (text.empty()) return std::monostate{};
    return text;
  };
  auto stored = db.Run("adminHistory.insertFor",
                       {clock.NowMs(), entry.operatorName.empty() ? OperatorName() : entry.operatorName, entry.command,
                        entry.details, orNull(entry.playerId), orNull(entry.reason)});
  if (!stored) return stored.error();
  return Ok{};
}

Status AdminHistory::Record(DbPool& pool, const Clock& clock, const std::string& command, const std::string& details) {
  return pool.Transact(TxMode::Write, [&](DbConnection& db) { return Record(db, clock, command, details); });
}

Result<std::string> AdminHistory::Latest(DbPool& pool, std::int64_t limit) {
  auto rows = pool.Transact(TxMode::Read, [&](DbConnection& db) { return db.Run("adminHistory.latest", {limit}); });
  if (!rows) return rows.error();
  std::ostringstream out;
  out << "when                      operator  command  what\n";
  for (const DbRow& row : rows->rows) {
    out << TimeText::Format(row.Int(0)) << "  " << Utf8Text::Escape(row.Text(1)) << "  " << Utf8Text::Escape(row.Text(2))
        << "  " << Utf8Text::Escape(row.Text(3)) << "\n";
  }
  out << rows->rows.size() << " command(s), newest first\n";
  return out.str();
}

}  // namespace server
