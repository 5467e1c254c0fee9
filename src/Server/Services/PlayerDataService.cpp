/*
 * Reads and writes one player's key-value rows, with each call running in a single pool
 * transaction. A read loads the player's rows and filters them in memory, and a write turns each
 * entry of the change map into an upsert or a delete.
 */
#include "Server/Services/PlayerDataService.h"

#include <algorithm>

#include "Server/TimeText.h"

namespace server {

Result<nlohmann::json> PlayerDataService::Get(const std::string& playerId, const std::vector<std::string>& keys) {
  return m_pool.Transact(TxMode::Read, [&](DbConnection& db) -> Result<nlohmann::json> {
    auto rows = db.Run("userdata.forPlayer", {playerId});
    if (!rows) return rows.error();
    nlohmann::json data = nlohmann::json::object();
    for (const DbRow& row : rows->rows) {
      const std::string key = row.Text(0);
      // A requested key that has no row is left out of the reply rather than reported as an error.
      if (!keys.empty() && std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
      data[key] = {{"Value", row.Text(1)}, {"LastUpdated", TimeText::Format(row.Int(2))}};
    }
    return nlohmann::json{{"Data", data}};
  });
}

Status PlayerDataService::Update(const std::string& playerId,
                                 const std::map<std::string, std::optional<std::string>>& changes) {
  return m_pool.Transact(TxMode::Write, [&](DbConnection& db) -> Status {
    // Read once, so that keys changed together carry the same time.
    const std::int64_t now = m_clock.NowMs();
    for (const auto& [key, value] : changes) {
      auto done = value ? db.Run("userdata.upsert", {playerId, key, *value, now}) : db.Run("userdata.delete", {playerId, key});
      if (!done) return done.error();
    }
    return Ok{};
  });
}

}  // namespace server
