#pragma once
// The per-player key-value store (the cloud copy of the player record and the daily-rewards
// record live here). Updates touch only the keys they name; a null value removes a key.
#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Server/Clock.h"
#include "Server/Result.h"
#include "Server/Storage/DbPool.h"

namespace server {

class PlayerDataService {
 public:
  PlayerDataService(DbPool& pool, const Clock& clock) : m_pool(pool), m_clock(clock) {}
  // {Data: {key: {Value, LastUpdated}}}; all keys when `keys` is empty.
  Result<nlohmann::json> Get(const std::string& playerId, const std::vector<std::string>& keys);
  Status Update(const std::string& playerId, const std::map<std::string, std::optional<std::string>>& changes);

 private:
  DbPool& m_pool;
  const Clock& m_clock;
};

}  // namespace server
