/*
 * Guards a shared pointer to an immutable configuration with a mutex: readers copy the pointer,
 * and a reload replaces it only once the stored documents have been loaded and built without
 * error.
 */
#include "Server/Seed/TitleConfigHolder.h"

#include "Server/Seed/SeedImporter.h"

namespace server {

std::shared_ptr<const TitleConfig> TitleConfigHolder::Get() const {
  std::lock_guard lock(m_mutex);
  return m_config;
}

void TitleConfigHolder::Set(TitleConfig config) {
  // Built before the lock is taken, so readers wait only for the pointer swap.
  auto next = std::make_shared<const TitleConfig>(std::move(config));
  std::lock_guard lock(m_mutex);
  m_config = std::move(next);
  ++m_generation;
}

Status TitleConfigHolder::Reload(DbPool& pool) {
  auto documents = SeedImporter::Load(pool);
  if (!documents) return documents.error();
  auto config = TitleConfig::FromDocuments(*documents);
  if (!config) return config.error();
  Set(std::move(config.value()));
  return Ok{};
}

}  // namespace server
