#pragma once
// The player's item instances. Grants and consumption run inside the caller's transaction and
// leave a row in the item ledger.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "Server/Clock.h"
#include "Server/Result.h"
#include "Server/Seed/TitleConfig.h"
#include "Server/Storage/DbConnection.h"

namespace server {

struct ItemGrant {
  std::string playerId;
  const CatalogItem* item;
  std::string catalogVersion;
  std::int64_t unitPrice = 0;
  std::string unitCurrency;
  std::string source;
};

class InventoryService {
 public:
  explicit InventoryService(const Clock& clock) : m_clock(clock) {}

  // The instance as the inventory lists it.
  Result<nlohmann::json> Grant(DbConnection& db, const ItemGrant& grant) const;
  Result<bool> Owns(DbConnection& db, const std::string& playerId, const std::string& itemId) const;
  Result<nlohmann::json> List(DbConnection& db, const std::string& playerId) const;
  // {ItemInstanceId, RemainingUses}; an instance used up is removed.
  Result<nlohmann::json> Consume(DbConnection& db, const std::string& playerId, const std::string& instanceId,
                                 std::int64_t count) const;

 private:
  const Clock& m_clock;
};

}  // namespace server
