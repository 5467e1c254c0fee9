/*
 * Copies a SQLite database out to a backup file and back in again. Both directions build a working
 * copy under a temporary name, run Check on it, and only then rename it into place through
 * Publish, so an unfinished or damaged copy never gets the final name. Restore also holds a lock
 * on the database and moves the old files aside between the check and the rename. Failures before
 * that point remove the working copy.
 */
#include "Server/Admin/DatabaseBackup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "Server/Storage/DatabaseUseLock.h"
#include "Server/Storage/Schema.h"
#include "Server/Utf8Text.h"

namespace server {

namespace fs = std::filesystem;

namespace {

// SQLite keeps its write-ahead log, shared memory and rollback journal beside the database under
// these suffixes.
constexpr const char* kJournalSuffixes[] = {"-wal", "-shm", "-journal"};

ApiError Refusal(const std::string& message) { return ApiError::Make(ErrorCode::InvalidArguments, message); }
ApiError SystemError(const std::string& what, const fs::path& path) {
  return ApiError::Make(ErrorCode::InternalError,
                        what + " " + Utf8Text::Escape(path.string()) + ": " + std::strerror(errno) + ".");
}

std::string Shown(const fs::path& path) { return Utf8Text::Escape(path.string()); }

// O_EXCL makes the call fail when something already has the name, so callers first remove
// leftovers. Mode 0600 gives access to the owner alone.
Status CreateEmpty(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return SystemError("Cannot create", path);
  ::close(fd);
  return Ok{};
}

// fsync needs no write access, so a read-only descriptor will do; `flags` lets the same function
// sync a file or a folder.
Status SyncPath(const fs::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return SystemError("Cannot open", path);
  const int synced = ::fsync(fd);
  ::close(fd);
  if (synced != 0) return SystemError("Cannot sync", path);
  return Ok{};
}
Status SyncFolderOf(const fs::path& file) {
  // A bare name such as "backup.db" has an empty parent path, which cannot be opened, so the
  // current folder stands in for it.
  return SyncPath(file.has_parent_path() ? file.parent_path() : fs::path("."), O_RDONLY | O_DIRECTORY);
}

// Puts `from` in the place of `to`, durably.
Status Publish(const fs::path& from, const fs::path& to) {
  // The content must reach the disk before the rename; otherwise a crash could leave the final
  // name on a file with missing data.
  if (Status synced = SyncPath(from, O_RDONLY); !synced) return synced;
  if (::rename(from.c_str(), to.c_str()) != 0) return SystemError("Cannot rename to", to);
  // The rename is a change to the folder, so it survives a crash for certain only once the folder
  // is synced too.
  return SyncFolderOf(to);
}

// Errors are ignored because the files are often not there, and because callers go on to return a
// more useful error of their own.
void RemoveQuietly(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
  for (const char* suffix : kJournalSuffixes) fs::remove(path.string() + suffix, ignored);
}

// A database file the service can open: intact, with a schema this server knows.
Result<int> Check(const fs::path& file) {
  auto database = OpenDatabase("sqlite:" + file.string());
  if (!database) return database.error();
  DbPool pool(std::shared_ptr<Database>(std::move(database.value())), 1);
  auto integrity = pool.RunAlone("storage.integrity", {});
  if (!integrity) return integrity.error();
  // An intact database answers with "ok" in the first row; other text describes the damage and
  // goes into the message.
  if (integrity->empty() || integrity->front().Text(0) != "ok") {
    return Refusal(Shown(file) + " is damaged: " + (integrity->empty() ? "no answer" : integrity->front().Text(0)) +
                   ".");
  }
  auto version = Schema::Version(pool);
  if (!version) return version.error();
  // The version is only compared here, not migrated. An older schema passes, while one from a
  // newer server is refused.
  if (version.value() < 1 || version.value() > Schema::kCurrentVersion) {
    return Refusal(Shown(file) + " has schema version " + std::to_string(version.value()) +
                   "; this server knows versions 1 to " + std::to_string(Schema::kCurrentVersion) + ".");
  }
  return version.value();
}

Result<fs::path> SqliteFile(const std::string& databaseUrl, const char* tool) {
  if (databaseUrl.rfind("sqlite:", 0) != 0) {
    return Refusal(std::string("This is a PostgreSQL database: use ") + tool + " (see docs/operations.md).");
  }
  // Drops the 7 characters of "sqlite:", so "sqlite:data/game.db" becomes "data/game.db".
  return fs::path(databaseUrl.substr(7));
}

Status MakeFolder(const fs::path& folder, bool mayCreate) {
  // An empty folder means the database path is a bare file name in the current folder, which needs
  // no making.
  if (folder.empty() || fs::exists(folder)) return Ok{};
  if (!mayCreate) return Refusal("There is no folder " + Shown(folder) + "; add --create to make it.");
  std::error_code error;
  fs::create_directories(folder, error);
  // create_directories leaves the mode to the umask, so the innermost folder is narrowed to its
  // owner afterwards.
  if (error || ::chmod(folder.c_str(), 0700) != 0) return SystemError("Cannot create", folder);
  return Ok{};
}

Status CopyInto(const fs::path& from, const fs::path& to) {
  if (Status made = CreateEmpty(to); !made) return made;
  std::error_code error;
  // overwrite_existing is needed because CreateEmpty has just made the target.
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
  if (error) return Refusal("Cannot copy " + Shown(from) + ": " + error.message() + ".");
  return SyncPath(to, O_RDONLY);
}

// Moves the database and its journal files aside, so a restore can be undone by hand.
Status SetAside(const fs::path& database) {
  const std::string aside = ".before-restore";
  // The suffix goes after the new name: "game.db-wal" becomes "game.db.before-restore-wal", so
  // SQLite would still find the log beside "game.db.before-restore". An older kept file is removed
  // even when there is no current one to replace it, so the kept set never mixes two restores.
  for (std::string suffix : {"", "-wal", "-shm", "-journal"}) {
    const fs::path file = database.string() + suffix;
    const fs::path kept = database.string() + aside + suffix;
    std::error_code ignored;
    fs::remove(kept, ignored);
    if (!fs::exists(file)) continue;
    if (::rename(file.c_str(), kept.c_str()) != 0) return SystemError("Cannot move aside", file);
  }
  return Ok{};
}

}  // namespace

Result<std::string> DatabaseBackup::Backup(DbPool& pool, const std::string& file) {
  if (pool.dialect() != Dialect::Sqlite) {
    return Refusal("This is a PostgreSQL database: use pg_dump --format=custom (see docs/operations.md).");
  }
  const fs::path target = file;
  // Checked before any work is done, so an existing backup costs the operator no long copy.
  if (fs::exists(target)) return Refusal("Will not overwrite " + Shown(target) + ".");
  const fs::path partial = file + ".partial";
  RemoveQuietly(partial);  // left by a backup that was killed
  // Made here, empty, so the copy is owner-only whatever the umask: it holds e-mails and hashes.
  if (Status made = CreateEmpty(partial); !made) return made.error();
  // VACUUM INTO accepts an existing target only if it is empty, as the file just created is.
  auto copied = pool.RunAlone("backup.into", {partial.string()});
  if (!copied) {
    RemoveQuietly(partial);
    return copied.error();
  }
  auto version = Check(partial);
  if (!version) {
    RemoveQuietly(partial);
    return version.error();
  }
  if (Status published = Publish(partial, target); !published) return published.error();
  return "backed up to " + Shown(target) + " (" + std::to_string(fs::file_size(target)) + " bytes, schema version " +
         std::to_string(version.value()) + ", integrity checked)\n";
}

// Up to SetAside the live database is untouched, so a bad backup file or a failed copy leaves it
// in use as it was.
Result<std::string> DatabaseBackup::Restore(const ServerConfig& config, const std::string& file, bool mayCreate) {
  auto located = SqliteFile(config.DatabaseUrl(), "pg_restore");
  if (!located) return located.error();
  const fs::path database = located.value();
  const fs::path backup = file;
  if (!fs::is_regular_file(backup)) return Refusal("There is no backup file " + Shown(backup) + ".");
  if (Status made = MakeFolder(database.parent_path(), mayCreate); !made) return made.error();
  // Held in a local until the function returns, so the copy, the check and the swap all happen
  // under it.
  auto locked = DatabaseUseLock::Take(config.DatabaseUrl(), DatabaseUseLock::Kind::Restoring);
  if (!locked) return locked.error();

  // Checked as a copy in its final folder, so the file the operator keeps is never touched.
  const fs::path copy = database.string() + ".restoring";
  // A restore that was interrupted may have left this file, and CreateEmpty would fail on it.
  RemoveQuietly(copy);
  if (Status copied = CopyInto(backup, copy); !copied) {
    RemoveQuietly(copy);
    return copied.error();
  }
  auto version = Check(copy);
  if (!version) {
    RemoveQuietly(copy);
    return version.error();
  }
  // The old journal files have to go together with the database: left in place, they would sit
  // beside the restored file under the names SQLite looks for.
  if (Status aside = SetAside(database); !aside) return aside.error();
  if (Status published = Publish(copy, database); !published) return published.error();
  RemoveQuietly(copy);  // journal files the check may have left
  return "restored " + Shown(database) + " from " + Shown(backup) + " (schema version " +
         std::to_string(version.value()) + "); the replaced files are kept with the suffix .before-restore\n";
}

}  // namespace server
