#pragma once
// The player's wallet and items as the game reads and spends them: the inventory read, item
// consumption, and purchases of catalog and store items at their configured price. Each change
// is one transaction.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "Server/Result.h"
#include "Server/Seed/TitleConfigHolder.h"
#include "Server/Services/InventoryService.h"
#include "Server/Services/WalletService.h"
#include "Server/Storage/DbPool.h"

namespace server {

struct PurchaseRequest {
  std::string itemId;
  std::string currency;
  std::int64_t price = 0;
  std::string storeId;         // empty: a catalog purchase
  std::string catalogVersion;  // empty: the store's catalog, or the primary one
};

class EconomyService {
 public:
  EconomyService(DbPool& pool, TitleConfigHolder& config, const WalletService& wallet, const InventoryService& inventory)
      : m_pool(pool), m_config(config), m_wallet(wallet), m_inventory(inventory) {}

  // {Inventory, VirtualCurrency, VirtualCurrencyRechargeTimes}
  Result<nlohmann::json> Inventory(const std::string& playerId);
  // {Items, VirtualCurrency, VirtualCurrencyRechargeTimes}: the instances granted and the balances
  // after the purchase, as Inventory gives them.
  Result<nlohmann::json> Purchase(const std::string& playerId, const PurchaseRequest& request);
  Result<nlohmann::json> Consume(const std::string& playerId, const std::string& instanceId, std::int64_t count);
  // One balance change with its ledger row (server functions, admin grants and charges), under the
  // configuration the caller's request took.
  Result<std::int64_t> ChangeBalance(const TitleConfig& config, const BalanceChange& change);
  // A grant by a server function, refused (4043) once the player had `perMinute` of them in the
  // last minute.
  Result<std::int64_t> FunctionGrant(const TitleConfig& config, const BalanceChange& change, std::int64_t perMinute);
  // Keeps a refused grant for the audit, in a transaction of its own (the refused one changed
  // nothing). A failure to keep it is logged and does not change the caller's answer.
  void RecordRefusal(const GrantRefusal& refusal);

 private:
  DbPool& m_pool;
  TitleConfigHolder& m_config;
  const WalletService& m_wallet;
  const InventoryService& m_inventory;
};

}  // namespace server
