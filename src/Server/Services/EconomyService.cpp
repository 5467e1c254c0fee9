#include "Server/Services/EconomyService.h"

#include <algorithm>

#include "Server/Log.h"
#include "Server/TimeText.h"

namespace server {

namespace {

// Points into the configuration it was found in, so it is valid only while that configuration is
// held.
struct PriceSource {
  const Catalog* catalog = nullptr;
  const CatalogItem* item = nullptr;
  const PriceMap* prices = nullptr;
};

// Resolves the store first, as it fixes the catalog, then the item in that catalog. An item must
// be in both: the store gives the price, the catalog says what is granted. Without a store, the
// request's catalog version is passed on as it is, even when empty.
Result<PriceSource> FindPrice(const TitleConfig& config, const PurchaseRequest& request) {
  PriceSource source;
  std::string catalogVersion = request.catalogVersion;
  const StoreItem* storeItem = nullptr;
  if (!request.storeId.empty()) {
    const Store* store = config.FindStore(request.storeId);
    if (store == nullptr) return ApiError::Make(ErrorCode::StoreNotFound, "There is no store " + request.storeId + ".", "StoreId");
    // A version sent along with a store may only repeat the store's own. A request naming store S
    // and catalog B is refused when S sells from A.
    if (!catalogVersion.empty() && catalogVersion != store->catalogVersion) {
      return ApiError::Make(ErrorCode::CatalogNotFound, "The store " + request.storeId + " sells from the catalog " +
                                                            store->catalogVersion + ".", "CatalogVersion");
    }
    catalogVersion = store->catalogVersion;
    storeItem = store->Find(request.itemId);
    if (storeItem == nullptr) {
      return ApiError::Make(ErrorCode::ItemNotFound, "The store does not sell " + request.itemId + ".", "ItemId");
    }
  }
  source.catalog = config.FindCatalog(catalogVersion);
  if (source.catalog == nullptr) {
    return ApiError::Make(ErrorCode::CatalogNotFound, "There is no catalog " + catalogVersion + ".", "CatalogVersion");
  }
  source.item = source.catalog->Find(request.itemId);
  if (source.item == nullptr) {
    return ApiError::Make(ErrorCode::ItemNotFound, "The catalog has no item " + request.itemId + ".", "ItemId");
  }
  // A store's prices replace the catalog's rather than add to them: an item at 100 in the catalog
  // and 80 in the store costs 80 there, and a currency the store does not list cannot be used
  // there.
  source.prices = storeItem != nullptr ? &storeItem->prices : &source.item->prices;
  return source;
}

// Queues the player's purchases and grants one behind the other, across server processes too,
// until the transaction ends.
Status LockPlayer(DbConnection& db, const std::string& playerId) {
  auto locked = db.Run("player.lock", {playerId});
  if (!locked) return locked.error();
  if (locked->empty()) return ApiError::Make(ErrorCode::AccountNotFound, "The player does not exist.");
  return Ok{};
}

// The instances a purchase leaves: the item itself, or what its bundle holds. A durable item
// listed twice in one bundle is granted once.
std::vector<const CatalogItem*> ItemsGranted(const Catalog& catalog, const CatalogItem& item) {
  std::vector<const CatalogItem*> items;
  // A bundle is not itself granted, only its contents. One listing a durable sword twice and a
  // consumable potion twice gives one sword and two potions.
  if (!item.HasBundle()) items.push_back(&item);
  for (const std::string& bundledId : item.bundledItems) {
    const CatalogItem* bundled = catalog.Find(bundledId);
    if (bundled == nullptr) continue;
    if (bundled->IsDurable() && std::find(items.begin(), items.end(), bundled) != items.end()) continue;
    items.push_back(bundled);
  }
  return items;
}

// {VirtualCurrency, VirtualCurrencyRechargeTimes} as the inventory read gives them, added to
// `reply`.
Status AddBalances(const WalletService& wallet, DbConnection& db, const TitleConfig& config,
                   const std::string& playerId, nlohmann::json& reply) {
  auto balances = wallet.Balances(db, config, playerId);
  if (!balances) return balances.error();
  nlohmann::json currency = nlohmann::json::object();
  nlohmann::json recharge = nlohmann::json::object();
  for (const Balance& balance : *balances) {
    currency[balance.code] = balance.amount;
    if (balance.recharge) {
      recharge[balance.code] = {{"SecondsToRecharge", balance.recharge->secondsToRecharge},
                                {"RechargeTime", TimeText::Format(balance.recharge->rechargeTimeMs)},
                                {"RechargeMax", balance.recharge->max}};
    }
  }
  reply["VirtualCurrency"] = std::move(currency);
  reply["VirtualCurrencyRechargeTimes"] = std::move(recharge);
  return Ok{};
}

}  // namespace

Result<nlohmann::json> EconomyService::Inventory(const std::string& playerId) {
  const auto config = m_config.Get();
  return m_pool.Transact(TxMode::Read, [&](DbConnection& db) -> Result<nlohmann::json> {
    auto items = m_inventory.List(db, playerId);
    if (!items) return items.error();
    nlohmann::json reply{{"Inventory", items.value()}};
    if (Status added = AddBalances(m_wallet, db, *config, playerId, reply); !added) return added.error();
    return reply;
  });
}

Result<nlohmann::json> EconomyService::Purchase(const std::string& playerId, const PurchaseRequest& request) {
  const auto config = m_config.Get();
  if (request.currency == "RM") {
    return ApiError::Make(ErrorCode::RealMoneyNotSupported,
                          "Real-money items are sold by the platform's store, not with virtual currency.",
                          "VirtualCurrency");
  }
  if (config->Currency(request.currency) == nullptr) {
    return ApiError::Make(ErrorCode::UnknownCurrency, "There is no currency " + request.currency + ".", "VirtualCurrency");
  }
  auto source = FindPrice(*config, request);
  if (!source) return source.error();
  const auto listed = source->prices->find(request.currency);
  if (listed == source->prices->end()) {
    return ApiError::Make(ErrorCode::WrongPrice, request.itemId + " is not sold for " + request.currency + ".", "Price");
  }
  if (listed->second != request.price) {
    return ApiError::Make(ErrorCode::WrongPrice,
                          "The price of " + request.itemId + " is " + std::to_string(listed->second) + " " +
                              request.currency + ", not " + std::to_string(request.price) + ".",
                          "Price");
  }
  const CatalogItem& item = *source->item;
  const std::string& catalogVersion = source->catalog->version;
  const std::vector<const CatalogItem*> toGrant = ItemsGranted(*source->catalog, item);
  return m_pool.Transact(TxMode::Write, [&](DbConnection& db) -> Result<nlohmann::json> {
    // So that the ownership check below and the grant cannot interleave with another purchase's.
    if (Status locked = LockPlayer(db, playerId); !locked) return locked.error();
    // An item kept for good is owned once, bought or bundled; a second tap must not charge twice.
    for (const CatalogItem* granted : toGrant) {
      if (!granted->IsDurable()) continue;
      auto owned = m_inventory.Owns(db, playerId, granted->itemId);
      if (!owned) return owned.error();
      if (owned.value()) {
        return ApiError::Make(ErrorCode::ItemAlreadyOwned, "The player already owns " + granted->itemId + ".",
                              "ItemId");
      }
    }
    if (request.price > 0) {
      auto charged =
          m_wallet.Change(db, *config, {playerId, request.currency, -request.price, "purchase", item.itemId});
      if (!charged) return charged.error();
    }
    for (const auto& [code, amount] : item.bundledCurrencies) {
      auto granted = m_wallet.Change(db, *config, {playerId, code, amount, "purchase_bundle", item.itemId});
      if (!granted) return granted.error();
    }
    nlohmann::json granted = nlohmann::json::array();
    for (const CatalogItem* grantItem : toGrant) {
      const bool paid = grantItem == &item;
      auto instance = m_inventory.Grant(db, {playerId, grantItem, catalogVersion, paid ? request.price : 0,
                                             request.currency, paid ? "purchase" : "purchase_bundle"});
      if (!instance) return instance.error();
      granted.push_back(instance.value());
    }
    // The balances after the purchase, read in its own transaction, so the game needs no
    // second round trip to show them.
    nlohmann::json reply{{"Items", granted}};
    if (Status added = AddBalances(m_wallet, db, *config, playerId, reply); !added) return added.error();
    return reply;
  });
}

Result<nlohmann::json> EconomyService::Consume(const std::string& playerId, const std::string& instanceId,
                                               std::int64_t count) {
  return m_pool.Transact(TxMode::Write,
                         [&](DbConnection& db) { return m_inventory.Consume(db, playerId, instanceId, count); });
}

Result<std::int64_t> EconomyService::ChangeBalance(const TitleConfig& config, const BalanceChange& change) {
  return m_pool.TransactFor(change.playerId, [&](DbConnection& db) { return m_wallet.Change(db, config, change); });
}

Result<std::int64_t> EconomyService::FunctionGrant(const TitleConfig& config, const BalanceChange& change,
                                                   std::int64_t perMinute) {
  // Counted in the same transaction: a refused grant rolls its count back with it.
  return m_pool.TransactFor(change.playerId,
                            [&](DbConnection& db) { return m_wallet.FunctionGrant(db, config, change, perMinute); });
}

void EconomyService::RecordRefusal(const GrantRefusal& refusal) {
  const Status kept = m_pool.Transact(TxMode::Write, [&](DbConnection& db) { return m_wallet.RecordRefusal(db, refusal); });
  if (!kept) Log().warn("economy: a refused grant could not be kept for the audit: {}", kept.error().message);
}

}  // namespace server
