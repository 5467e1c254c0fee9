#include "Server/Seed/SeedImporter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace server {

namespace fs = std::filesystem;

namespace {

// Gives nullopt only when the file cannot be opened; an empty file gives an empty string, which
// the JSON check refuses later where JSON is expected.
std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

ApiError SeedProblem(const std::string& what) {
  return ApiError::Make(ErrorCode::InvalidArguments, "Seed: " + what, "seed");
}

// Files of one sub-folder, by name, so positions are stable.
std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ignored;
  // A folder that does not exist counts as an empty one, so a seed may leave out catalogs, stores
  // or titledata.
  if (!fs::is_directory(folder, ignored)) return files;
  for (const auto& entry : fs::directory_iterator(folder, ignored)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  // Directory iteration has no fixed order, hence the sort.
  std::sort(files.begin(), files.end());
  return files;
}

// The documents every title has exactly one of, each in <kind>.json.
constexpr const char* kSingleDocuments[] = {"currencies", "statistics", "news", "grants", "achievements"};

Status BumpRevision(DbConnection& db) {
  auto bumped = db.Run("title.bumpRevision", {});
  if (!bumped) return bumped.error();
  return Ok{};
}

Status StoreDocuments(DbConnection& db, const std::vector<TitleDocument>& documents) {
  for (const TitleDocument& document : documents) {
    auto stored = db.Run("title.insert", {document.kind, document.name, document.position, document.body});
    if (!stored) return stored.error();
  }
  return BumpRevision(db);
}

Result<std::vector<TitleDocument>> ReadDocuments(DbConnection& db) {
  auto rows = db.Run("title.all", {});
  if (!rows) return rows.error();
  std::vector<TitleDocument> documents;
  for (const DbRow& row : rows->rows) documents.push_back({row.Text(0), row.Text(1), row.Int(2), row.Text(3)});
  return documents;
}

Result<std::int64_t> ReadRevision(DbConnection& db) {
  auto rows = db.Run("title.revision", {});
  if (!rows) return rows.error();
  return rows->empty() ? std::int64_t{0} : rows->front().Int(0);
}

// The sub-folders of a seed and the kind of document each file there becomes.
constexpr std::pair<const char*, const char*> kFolders[] = {
    {"catalogs", "catalog"}, {"stores", "store"}, {"titledata", "titledata"}};

const char* KindOfFolder(const std::string& folder) {
  for (const auto& [sub, kind] : kFolders) {
    if (folder == sub) return kind;
  }
  return nullptr;
}

bool IsSingle(const std::string& path) {
  for (const char* single : kSingleDocuments) {
    if (path == std::string(single) + ".json") return true;
  }
  return false;
}

// A single document, or a file named like a title key straight inside one of the sub-folders.
bool HasAPlace(const std::string& path) {
  const std::size_t slash = path.find('/');
  if (slash == std::string::npos) return IsSingle(path);
  const std::string name = path.substr(slash + 1);
  const bool plain = !name.empty() && name.front() != '.' &&
                     name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_.-") ==
                         std::string::npos;
  return KindOfFolder(path.substr(0, slash)) != nullptr && plain;
}

}  // namespace

Result<std::vector<TitleDocument>> SeedImporter::ReadFolder(const std::string& folder) {
  const fs::path root(folder);
  SeedFiles files;
  for (const char* single : kSingleDocuments) {
    const std::string name = std::string(single) + ".json";
    if (const auto text = ReadFile(root / name)) files[name] = *text;
  }
  for (const auto& [sub, kind] : kFolders) {
    for (const fs::path& file : FilesIn(root / sub)) {
      const auto text = ReadFile(file);
      if (!text) return SeedProblem("cannot read " + file.string());
      files[std::string(sub) + "/" + file.filename().string()] = *text;
    }
  }
  return FromFiles(files, folder);
}

Result<std::vector<TitleDocument>> SeedImporter::FromFiles(const SeedFiles& files, const std::string& where) {
  for (const auto& [path, body] : files) {
    if (!HasAPlace(path)) {
      return SeedProblem(path + " has no place in a seed (currencies.json, statistics.json, news.json, grants.json, "
                                "achievements.json, catalogs/NAME.json, stores/NAME.json, titledata/KEY.json or .txt)");
    }
  }
  std::vector<TitleDocument> documents;
  std::int64_t position = 0;
  for (const char* single : kSingleDocuments) {
    const auto text = files.find(std::string(single) + ".json");
    if (text == files.end()) return SeedProblem(std::string(single) + ".json is missing in " + where);
    documents.push_back({single, single, position++, text->second});
  }
  // The map's order is the folder's: by sub-folder, then by file name.
  for (const auto& [sub, kind] : kFolders) {
    for (const auto& [path, body] : files) {
      const std::size_t slash = path.find('/');
      if (slash == std::string::npos || path.substr(0, slash) != sub) continue;
      const fs::path file(path.substr(slash + 1));
      std::string text = body;
      if (std::string(kind) == "titledata" && file.extension() == ".json") {
        // Kept compact and in written key order: the game reads some values as written records.
        const auto value = nlohmann::ordered_json::parse(text, nullptr, false);
        if (value.is_discarded()) return SeedProblem(path + " is not valid JSON");
        text = value.dump();
      }
      const std::string name = file.stem().string();
      const bool twice = std::any_of(documents.begin(), documents.end(), [&](const TitleDocument& document) {
        return document.kind == kind && document.name == name;
      });
      if (twice) return SeedProblem(path + ": " + std::string(sub) + " holds " + name + " twice");
      documents.push_back({kind, name, position++, text});
    }
  }
  auto config = TitleConfig::FromDocuments(documents);
  if (!config) return config.error();
  if (Status paid = config->CheckPaidTables(); !paid) return paid.error();
  return documents;
}

Status SeedImporter::Import(DbPool& pool, const std::string& folder) {
  auto documents = ReadFolder(folder);
  if (!documents) return documents.error();
  auto replaced = Replace(pool, *documents, std::nullopt, nullptr);
  if (!replaced) return replaced.error();
  return Ok{};
}

Result<std::int64_t> SeedImporter::Replace(DbPool& pool, const std::vector<TitleDocument>& documents,
                                           std::optional<std::int64_t> expectedRevision,
                                           const WrittenWithImport& alongside) {
  return pool.Transact(TxMode::Write, [&](DbConnection& db) -> Result<std::int64_t> {
    if (expectedRevision) {
      // Locked to the commit, so two imports checked against one revision cannot both land.
      auto stored = db.Run("title.revisionForUpdate", {});
      if (!stored) return stored.error();
      const std::int64_t revision = stored->empty() ? 0 : stored->front().Int(0);
      if (revision != *expectedRevision) {
        return ApiError::Make(ErrorCode::Conflict, "The title changed meanwhile: revision " + std::to_string(revision) +
                                                       " is stored, the change was checked against revision " +
                                                       std::to_string(*expectedRevision) + ". Look at the change again.");
      }
    }
    if (auto cleared = db.Run("title.clear", {}); !cleared) return cleared.error();
    if (Status stored = StoreDocuments(db, documents); !stored) return stored.error();
    auto revision = ReadRevision(db);
    if (!revision) return revision;
    if (alongside) {
      if (Status written = alongside(db, revision.value()); !written) return written.error();
    }
    return revision;
  });
}

Result<bool> SeedImporter::ImportIfEmpty(DbPool& pool, const std::string& folder) {
  // Servers starting together on one empty database take turns under the set-up lock: the first
  // imports, the others find the title stored.
  auto imported = pool.Transact(TxMode::Write, [&](DbConnection& db) -> Result<bool> {
    // The lock has to come before the count: two servers that both counted zero first would both
    // go on to import.
    if (auto locked = db.Run("schema.lock", {}); !locked) return locked.error();
    auto count = db.Run("title.count", {});
    if (!count) return count.error();
    if (count->front().Int(0) != 0) return false;
    auto documents = ReadFolder(folder);
    if (!documents) return documents.error();
    if (Status stored = StoreDocuments(db, *documents); !stored) return stored.error();
    return true;
  });
  if (!imported) return imported.error();
  if (imported.value()) return true;
  // Reached only when a title was already stored. The result stays false even if documents are
  // added here, because true means a full import.
  if (Status added = AddMissingSingles(pool, folder); !added) return added.error();
  return false;
}

Status SeedImporter::AddMissingSingles(DbPool& pool, const std::string& folder) {
  auto stored = Load(pool);
  if (!stored) return stored.error();
  std::vector<TitleDocument> missing;
  std::int64_t position = 0;
  for (const TitleDocument& document : *stored) position = std::max(position, document.position + 1);
  for (const char* single : kSingleDocuments) {
    const bool present = std::any_of(stored->begin(), stored->end(),
                                     [&](const TitleDocument& document) { return document.kind == single; });
    if (present) continue;
    const auto text = ReadFile(fs::path(folder) / (std::string(single) + ".json"));
    if (!text) return SeedProblem(std::string(single) + ".json is missing in " + folder);
    missing.push_back({single, single, position++, *text});
  }
  if (missing.empty()) return Ok{};
  std::vector<TitleDocument> all = *stored;
  all.insert(all.end(), missing.begin(), missing.end());
  if (auto config = TitleConfig::FromDocuments(all); !config) return config.error();
  return pool.Transact(TxMode::Write, [&](DbConnection& db) -> Status {
    for (const TitleDocument& document : missing) {
      // Another server starting beside this one may add it first.
      auto inserted = db.Run("title.insertMissing", {document.kind, document.name, document.position, document.body});
      if (!inserted) return inserted.error();
    }
    return BumpRevision(db);
  });
}

Result<std::vector<TitleDocument>> SeedImporter::Load(DbPool& pool) {
  return pool.Transact(TxMode::Read, [](DbConnection& db) { return ReadDocuments(db); });
}

Result<StoredTitle> SeedImporter::LoadStored(DbPool& pool) {
  return pool.Transact(TxMode::Read, [](DbConnection& db) -> Result<StoredTitle> {
    auto revision = ReadRevision(db);
    if (!revision) return revision.error();
    auto documents = ReadDocuments(db);
    if (!documents) return documents.error();
    return StoredTitle{std::move(documents.value()), revision.value()};
  });
}

Result<std::int64_t> SeedImporter::StoredRevision(DbPool& pool) {
  return pool.Transact(TxMode::Read, [](DbConnection& db) { return ReadRevision(db); });
}

}  // namespace server
