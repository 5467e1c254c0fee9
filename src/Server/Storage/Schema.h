#pragma once
// The database layout, created and moved forward by the server itself: each migration runs once,
// in order, inside one transaction, and the schema_version table records how far it got.
#include "Server/Result.h"
#include "Server/Storage/DbPool.h"

namespace server {

class Schema {
 public:
  static constexpr int kCurrentVersion = 9;
  // Brings the database up to kCurrentVersion (an older version only in tests of the upgrade);
  // a database newer than this server is refused.
  static Status Migrate(DbPool& pool, int targetVersion = kCurrentVersion);
  static Result<int> Version(DbPool& pool);
};

}  // namespace server
