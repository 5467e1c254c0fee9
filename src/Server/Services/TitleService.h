#pragma once
// Title-wide content: title data by key, news, the server's clock, catalogs and stores.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "Server/Clock.h"
#include "Server/Result.h"
#include "Server/Seed/TitleConfigHolder.h"

namespace server {

class TitleService {
 public:
  TitleService(TitleConfigHolder& config, const Clock& clock) : m_config(config), m_clock(clock) {}

  // {Data: {key: text}}; keys that are not configured are left out; all keys for an empty list.
  nlohmann::json TitleData(const std::vector<std::string>& keys) const;
  // {News: [...]}, newest first, at most `count`.
  nlohmann::json News(std::size_t count) const;
  nlohmann::json ServerTime() const;
  Result<nlohmann::json> Catalog(const std::string& version) const;
  Result<nlohmann::json> Store(const std::string& storeId, const std::string& catalogVersion) const;
  // Every reply above but the time depends on the configuration alone; this changes with it.
  std::uint64_t ConfigGeneration() const { return m_config.generation(); }

 private:
  TitleConfigHolder& m_config;
  const Clock& m_clock;
};

}  // namespace server
