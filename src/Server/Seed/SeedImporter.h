#pragma once
// Loads the title's seed folder (content/title/) into the database as title documents:
//   currencies.json, statistics.json, news.json, grants.json, catalogs/<version>.json, stores/<id>.json,
//   titledata/<key>.json (a JSON value, stored compact with its key order) or <key>.txt (as is).
// The whole seed is checked before anything is written, and written in one transaction. Every
// write of title documents bumps the stored title revision, which running servers watch.
#include <cstdint>
#include <string>
#include <vector>

#include "Server/Result.h"
#include "Server/Seed/TitleConfig.h"
#include "Server/Storage/DbPool.h"

namespace server {

// The stored title as one snapshot: its documents and the revision they belong to.
struct StoredTitle {
  std::vector<TitleDocument> documents;
  std::int64_t revision = 0;
};

class SeedImporter {
 public:
  static Result<std::vector<TitleDocument>> ReadFolder(const std::string& folder);
  // Replaces every stored title document with the folder's.
  static Status Import(DbPool& pool, const std::string& folder);
  // Imports only when the database holds no title documents yet; true when it imported. A title
  // stored by an older server that lacks one of the single documents (grants.json came later)
  // gets that one from the folder, and keeps everything else it has.
  static Result<bool> ImportIfEmpty(DbPool& pool, const std::string& folder);
  static Result<std::vector<TitleDocument>> Load(DbPool& pool);
  static Result<StoredTitle> LoadStored(DbPool& pool);
  static Result<std::int64_t> StoredRevision(DbPool& pool);

 private:
  static Status AddMissingSingles(DbPool& pool, const std::string& folder);
};

}  // namespace server
