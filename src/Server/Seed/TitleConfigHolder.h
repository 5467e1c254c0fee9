#pragma once
// The current title configuration, shared by the worker threads. Readers take a snapshot that
// stays valid while they use it; a reload swaps in a new one.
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
  // Reads the stored title documents again.
  Status Reload(DbPool& pool);
  // Changes whenever a new configuration is set, so what was made from the old one can be dropped.
  std::uint64_t generation() const { return m_generation.load(); }

 private:
  mutable std::mutex m_mutex;
  std::shared_ptr<const TitleConfig> m_config = std::make_shared<TitleConfig>();
  std::atomic<std::uint64_t> m_generation{0};
};

}  // namespace server
