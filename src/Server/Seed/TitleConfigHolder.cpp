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

Status TitleConfigHolder::Reload(DbPool& pool) {
  std::lock_guard reloading(m_reloadMutex);
  return ReloadLocked(pool);
}

Result<bool> TitleConfigHolder::ReloadIfChanged(DbPool& pool) {
  std::lock_guard reloading(m_reloadMutex);
  auto stored = SeedImporter::StoredRevision(pool);
  if (!stored) return stored.error();
  if (stored.value() == m_revision.load()) return false;
  if (stored.value() == m_refusedRevision) return m_refusal;
  if (Status loaded = ReloadLocked(pool); !loaded) return loaded.error();
  return true;
}

Status TitleConfigHolder::ReloadLocked(DbPool& pool) {
  auto stored = SeedImporter::LoadStored(pool);
  if (!stored) return stored.error();
  auto config = TitleConfig::FromDocuments(stored->documents);
  if (!config) {
    m_refusedRevision = stored->revision;
    m_refusal = config.error();
    m_refusal.message = "The stored title (revision " + std::to_string(stored->revision) +
                        ") is not a valid configuration; the current one stays: " + m_refusal.message;
    return m_refusal;
  }
  Set(std::move(config.value()));
  m_revision = stored->revision;
  return Ok{};
}

}  // namespace server
