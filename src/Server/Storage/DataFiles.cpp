#include "Server/Storage/DataFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "Server/Log.h"

namespace server {

namespace fs = std::filesystem;

namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;
// SQLite keeps these beside the database while it is open; they hold the same rows.
constexpr const char* kCompanionSuffixes[] = {"", "-wal", "-shm", "-journal"};

ApiError Refusal(const std::string& message) {
  return ApiError::Make(ErrorCode::InvalidArguments, message, "db");
}

ApiError RestrictFailed(const fs::path& path) {
  return Refusal("Cannot restrict the permissions of " + path.string() + " to its owner.");
}

// Takes from `path` any permission for the group or others; a path that is not there is fine.
Status Tighten(const fs::path& path, mode_t wanted) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return Ok{};
  const mode_t mode = info.st_mode & 07777;
  if ((mode & ~wanted & 0077) == 0) return Ok{};
  if (chmod(path.c_str(), mode & wanted) != 0) return RestrictFailed(path);
  Log().warn("restricted {} from mode {:o} to {:o}: other users could read it", path.string(), mode, mode & wanted);
  return Ok{};
}

Status CreateFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return Refusal("Cannot create the data folder " + folder.string() + ": " + error.message());
  if (chmod(folder.c_str(), kFolderMode) != 0) return RestrictFailed(folder);
  return Ok{};
}

// Made here rather than by SQLite so its mode does not depend on the umask; SQLite gives its
// journal files the database file's mode.
Status CreateDatabaseFile(const fs::path& file) {
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
  if (fd < 0) return Refusal("Cannot create the database " + file.string() + ".");
  const bool restricted = fchmod(fd, kFileMode) == 0;
  close(fd);
  if (!restricted) return RestrictFailed(file);
  return Ok{};
}

}  // namespace

Status DataFiles::Prepare(const ServerConfig& config, bool mayCreate) {
  const std::string url = config.DatabaseUrl();
  if (url.rfind("sqlite:", 0) != 0) return Ok{};
  const fs::path file = url.substr(7);
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (!fs::exists(file)) {
    if (!mayCreate) {
      return Refusal("There is no database at " + file.string() +
                     ". Name an existing one with --data-dir or --db, or add --create to make a new one.");
    }
    if (!fs::exists(folder)) {
      if (Status made = CreateFolder(folder); !made) return made;
    }
    if (Status made = CreateDatabaseFile(file); !made) return made;
  }
  // The folder named by --data-dir is the service's own; a folder named only through --db (or the
  // working folder by default) may be shared, so only the files are restricted there.
  if (config.databaseUrl.empty() && config.dataDir != ".") {
    if (Status tightened = Tighten(config.dataDir, kFolderMode); !tightened) return tightened;
  }
  for (const char* suffix : kCompanionSuffixes) {
    if (Status tightened = Tighten(file.string() + suffix, kFileMode); !tightened) return tightened;
  }
  return Ok{};
}

}  // namespace server
