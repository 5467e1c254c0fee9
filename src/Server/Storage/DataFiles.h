#pragma once
// The SQLite database's place on disk, made ready before it opens: a missing database is an
// error unless its creation was asked for (an operator's typo must not start an empty one), a
// new folder is made owner-only (0700) and a new database file owner-only (0600) whatever the
// umask, and looser modes of an existing data folder or database files are tightened, with a
// log line. The files hold e-mail addresses and password hashes. Nothing to do for PostgreSQL.
#include "Server/Result.h"
#include "Server/ServerConfig.h"

namespace server {

class DataFiles {
 public:
  static Status Prepare(const ServerConfig& config, bool mayCreate);
};

}  // namespace server
