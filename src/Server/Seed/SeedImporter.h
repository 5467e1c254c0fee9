#pragma once
// Loads the title's seed folder (content/title/) into the database as title documents:
//   currencies.json, statistics.json, news.json, grants.json, catalogs/<version>.json, stores/<id>.json,
//   titledata/<key>.json (a JSON value, stored compact with its key order) or <key>.txt (as is).
// The whole seed is checked before anything is written, and written in one transaction. Every
// write of title documents bumps the stored title revision, which running servers watch.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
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

// A seed's files by their path inside the seed ("grants.json", "catalogs/MainCatalog.json"), as
// read from a folder or sent as one upload.
using SeedFiles = std::map<std::string, std::string>;

// What an import writes beside the title, in its transaction (the admin trail's row), knowing
// the revision the title is stored as.
using WrittenWithImport = std::function<Status(DbConnection& db, std::int64_t revision)>;

class SeedImporter {
 public:
  static Result<std::vector<TitleDocument>> ReadFolder(const std::string& folder);
  // The seed's files as documents, with every check an import makes: a file missing or of no
  // known place, one that does not parse, a configuration that does not hold together, a paid
  // table row past its cap; each refusal names the file, table or row. `where` names the seed
  // in the missing-file refusal.
  static Result<std::vector<TitleDocument>> FromFiles(const SeedFiles& files, const std::string& where);
  // Replaces every stored title document with the folder's.
  static Status Import(DbPool& pool, const std::string& folder);
  // Replaces every stored title document with `documents` in one transaction with `alongside`,
  // and answers the new revision. With `expectedRevision`, a title stored meanwhile under another
  // revision is left alone and the import refused (4090): what was checked against it is stale.
  static Result<std::int64_t> Replace(DbPool& pool, const std::vector<TitleDocument>& documents,
                                      std::optional<std::int64_t> expectedRevision, const WrittenWithImport& alongside);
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
