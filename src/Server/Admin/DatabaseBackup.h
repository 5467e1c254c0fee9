#pragma once
// Backup and restore of a SQLite database (pairly-server admin backup / restore).
//
// Backup runs beside the service under load: one read transaction copies a consistent snapshot
// (VACUUM INTO: unlike the page-by-page backup API it is not restarted by every write), into a
// new owner-only file that appears under its name only once it is complete and on the disk, and
// is checked before the command says it is done.
//
// Restore wants no server on the database (see DatabaseUseLock): the copy is checked before it
// replaces anything, and the replaced database and its journal files are kept beside it with the
// suffix ".before-restore". PostgreSQL has its own tools for both (pg_dump / pg_restore).
#include <string>

#include "Server/Result.h"
#include "Server/ServerConfig.h"
#include "Server/Storage/DbPool.h"

namespace server {

class DatabaseBackup {
 public:
  static Result<std::string> Backup(DbPool& pool, const std::string& file);
  // `mayCreate`: make the data folder when it is not there (a new machine).
  static Result<std::string> Restore(const ServerConfig& config, const std::string& file, bool mayCreate);
};

}  // namespace server
