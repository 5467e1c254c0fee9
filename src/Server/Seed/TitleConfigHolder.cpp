#include "Server/Seed/TitleConfigHolder.h"

#include "Server/Seed/SeedImporter.h"

namespace server {

std::shared_ptr<const TitleConfig> TitleConfigHolder::Get() const {
  std::lock_guard lock(m_mutex);
  return m_config;
}

void TitleConfigHolder::Set(TitleConfig config) {
  auto next = std::make_shared<const TitleConfig>(std::move(config));
  std::lock_guard lock(m_mutex);
  m_config = std::move(next);
  ++m_generation;
}

namespace {

Result<std::int64_t> StoredVersion(DbPool& pool) {
  return pool.Transact(TxMode::Read, [](DbConnection& db) -> Result<std::int64_t> {
    auto rows = db.Run("title.version", {});
    if (!rows) return rows.error();
    return rows->empty() ? 0 : rows->front().Int(0);
  });
}

}  // namespace

Result<bool> TitleConfigHolder::ReloadIfChanged(DbPool& pool) {
  auto version = StoredVersion(pool);
  if (!version) return version.error();
  if (version.value() == m_storedVersion.load()) return false;
  if (Status reloaded = Reload(pool); !reloaded) return reloaded.error();
  return true;
}

Status TitleConfigHolder::Reload(DbPool& pool) {
  // The version first: a re-import after it is seen at the next check.
  auto version = StoredVersion(pool);
  if (!version) return version.error();
  auto documents = SeedImporter::Load(pool);
  if (!documents) return documents.error();
  auto config = TitleConfig::FromDocuments(*documents);
  if (!config) return config.error();
  Set(std::move(config.value()));
  m_storedVersion = version.value();
  return Ok{};
}

}  // namespace server
