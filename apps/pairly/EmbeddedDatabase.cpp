#include "EmbeddedDatabase.h"

#include <sqlite3.h>

#include <fstream>
#include <memory>
#include <string_view>
#include <system_error>

#include "Platform/Files/AtomicFile.h"

namespace pairly {
namespace {

namespace fs = std::filesystem;

struct CloseDatabase {
  void operator()(sqlite3* handle) const { sqlite3_close_v2(handle); }
};
using DatabaseHandle = std::unique_ptr<sqlite3, CloseDatabase>;

// The journal files SQLite keeps beside a database in WAL mode.
constexpr const char* JournalSuffixes[] = {"-wal", "-shm", "-journal"};

bool IsThere(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

bool StartsWithHeader(const fs::path& file) {
  constexpr std::string_view Header("SQLite format 3\0", 16);
  std::ifstream in(file, std::ios::binary);
  std::string start(Header.size(), '\0');
  return in.read(start.data(), static_cast<std::streamsize>(start.size())) && start == Header;
}

}  // namespace

bool EmbeddedDatabase::IsSound(std::string& why) const {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(m_file, error);
  if (status.type() == fs::file_type::not_found) return true;
  if (status.type() != fs::file_type::regular) {
    why = "it is not a plain file";
    return false;
  }
  // SQLite takes a file too short for its header (empty, as a disk that filled up at the
  // first write leaves it, or cut to a few bytes) for a new database and writes over it; such
  // a file holds no database, but it may be what is left of one, so it is kept, not reused.
  if (!StartsWithHeader(m_file)) {
    why = "it cannot be read, or does not start with a database header";
    return false;
  }
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(m_file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
  const DatabaseHandle database(raw);
  if (opened != SQLITE_OK) {
    why = raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(opened);
    return false;
  }
  sqlite3_stmt* raw_statement = nullptr;
  if (sqlite3_prepare_v2(database.get(), "PRAGMA quick_check(1)", -1, &raw_statement, nullptr) != SQLITE_OK) {
    why = sqlite3_errmsg(database.get());
    return false;
  }
  const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw_statement, sqlite3_finalize);
  if (sqlite3_step(statement.get()) != SQLITE_ROW) {
    why = sqlite3_errmsg(database.get());
    return false;
  }
  const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
  if (verdict == nullptr || std::string(verdict) != "ok") {
    why = verdict != nullptr ? verdict : "the check gave no answer";
    return false;
  }
  return true;
}

std::optional<std::string> EmbeddedDatabase::SetAside(std::string& problem) const {
  const std::string stamp = platform::AtomicFile::UtcStamp();
  auto aside = platform::AtomicFile::SetAside(m_file, stamp, problem);
  if (!aside) return std::nullopt;
  for (const char* suffix : JournalSuffixes) {
    const fs::path journal = m_file.string() + suffix;
    std::string ignored;
    if (IsThere(journal)) platform::AtomicFile::SetAside(journal, stamp, ignored);
  }
  return aside;
}

}  // namespace pairly
