#pragma once
// The current title configuration, shared by the worker threads. Readers take a snapshot that
// stays valid while they use it; a reload swaps in a new one. Each request takes one snapshot, so
// a purchase in flight during a reload keeps the configuration it started with.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "Server/Result.h"
#include "Server/Seed/TitleConfig.h"
#include "Server/Storage/DbPool.h"

namespace server {

class TitleConfigHolder {
 public:
  std::shared_ptr<const TitleConfig> Get() const;
  void Set(TitleConfig config);
  // Reads the stored title documents again. A stored title that does not make a valid
  // configuration is refused and the current one stays.
  Status Reload(DbPool& pool);
  // Reloads only when the stored title revision differs from the one loaded; true when it did.
  // A revision refused once is not read again: its refusal is returned until the next import.
  Result<bool> ReloadIfChanged(DbPool& pool);
  // The stored title revision the current configuration was read from (-1: none yet).
  std::int64_t revision() const { return m_revision.load(); }
  // Changes whenever a new configuration is set, so what was made from the old one can be dropped.
  std::uint64_t generation() const { return m_generation.load(); }

 private:
  Status ReloadLocked(DbPool& pool);

  mutable std::mutex m_mutex;
  std::shared_ptr<const TitleConfig> m_config = std::make_shared<TitleConfig>();
  std::atomic<std::uint64_t> m_generation{0};
  std::mutex m_reloadMutex;  // one reload at a time, so an older read never replaces a newer one
  std::atomic<std::int64_t> m_revision{-1};
  std::int64_t m_refusedRevision = -1;
  ApiError m_refusal;
};

}  // namespace server
