/*
 * Adds, lists and uses up a player's item instances on a connection the caller supplies. Grant and
 * Consume each change the inventory and then write a ledger row, and the caller's transaction is
 * what ties the two together. A null use count runs through all of this as the mark of an item
 * that cannot be consumed. Failed queries return at once, so the caller has to check the result
 * before going on.
 */
#include "Server/Services/InventoryService.h"

#include "Server/Services/Crypto.h"
#include "Server/TimeText.h"

namespace server {

namespace {

// Columns are read by index, so their order in the inventory.forPlayer query must match.
// RemainingUses is left out, not sent as null, when the item has no use count.
nlohmann::json InstanceJson(const DbRow& row) {
  nlohmann::json instance = {{"ItemInstanceId", row.Text(0)}, {"ItemId", row.Text(1)},
                             {"ItemClass", row.Text(2)},      {"CatalogVersion", row.Text(3)},
                             {"UnitPrice", row.Int(5)},       {"UnitCurrency", row.Text(6)},
                             {"PurchaseDate", TimeText::Format(row.Int(7))}};
  if (!row.IsNull(4)) instance["RemainingUses"] = row.Int(4);
  return instance;
}

}  // namespace

// The caller must set grant.item, which is dereferenced without a check. Ownership and price are
// not examined here; a caller that cares asks Owns first.
Result<nlohmann::json> InventoryService::Grant(DbConnection& db, const ItemGrant& grant) const {
  const std::string instanceId = Crypto::NewId();
  const std::int64_t now = m_clock.NowMs();
  // Stays null for an item without a usage count, and the same value goes to both the inventory
  // row and the ledger row.
  DbValue uses{std::monostate{}};
  if (grant.item->usageCount) uses = DbValue(*grant.item->usageCount);
  auto stored = db.Run("inventory.insert", {instanceId, grant.playerId, grant.item->itemId, grant.item->itemClass,
                                            grant.catalogVersion, uses, grant.unitPrice, grant.unitCurrency, now});
  if (!stored) return stored.error();
  auto logged = db.Run("itemledger.insert", {grant.playerId, instanceId, grant.item->itemId, uses, grant.source, now});
  if (!logged) return logged.error();
  // Built from the values just written instead of reading the row back. Keep its keys the same as
  // in InstanceJson, or a granted item will look different from a listed one.
  nlohmann::json instance = {{"ItemInstanceId", instanceId},      {"ItemId", grant.item->itemId},
                             {"ItemClass", grant.item->itemClass}, {"CatalogVersion", grant.catalogVersion},
                             {"UnitPrice", grant.unitPrice},       {"UnitCurrency", grant.unitCurrency},
                             {"PurchaseDate", TimeText::Format(now)}};
  if (grant.item->usageCount) instance["RemainingUses"] = *grant.item->usageCount;
  return instance;
}

Result<bool> InventoryService::Owns(DbConnection& db, const std::string& playerId, const std::string& itemId) const {
  auto rows = db.Run("inventory.countItem", {playerId, itemId});
  if (!rows) return rows.error();
  return rows->front().Int(0) > 0;
}

Result<nlohmann::json> InventoryService::List(DbConnection& db, const std::string& playerId) const {
  auto rows = db.Run("inventory.forPlayer", {playerId});
  if (!rows) return rows.error();
  nlohmann::json items = nlohmann::json::array();
  for (const DbRow& row : rows->rows) items.push_back(InstanceJson(row));
  return items;
}

Result<nlohmann::json> InventoryService::Consume(DbConnection& db, const std::string& playerId,
                                                 const std::string& instanceId, std::int64_t count) const {
  auto rows = db.Run("inventory.find", {playerId, instanceId});
  if (!rows) return rows.error();
  if (rows->empty()) {
    return ApiError::Make(ErrorCode::ItemNotFound, "The player has no item instance " + instanceId + ".",
                          "ItemInstanceId");
  }
  const DbRow& row = rows->front();
  if (row.IsNull(4)) {
    return ApiError::Make(ErrorCode::NotEnoughUses, "The item " + row.Text(1) + " cannot be consumed.", "ItemInstanceId");
  }
  // With 3 uses left, consuming 2 leaves 1 and updates the row, consuming 3 leaves 0 and deletes
  // it, and consuming 5 gives -2 and is refused before any write.
  const std::int64_t remaining = row.Int(4) - count;
  if (remaining < 0) {
    return ApiError::Make(ErrorCode::NotEnoughUses,
                          "The item has " + std::to_string(row.Int(4)) + " uses left, not " + std::to_string(count) + ".",
                          "ConsumeCount");
  }
  auto changed = remaining == 0 ? db.Run("inventory.delete", {playerId, instanceId})
                                : db.Run("inventory.setUses", {playerId, instanceId, remaining});
  if (!changed) return changed.error();
  // The ledger holds signed changes: a grant of 3 uses is logged as 3 and consuming 2 as -2. The
  // item id comes from the row fetched earlier, which stays readable after the instance is
  // deleted.
  auto logged =
      db.Run("itemledger.insert", {playerId, instanceId, row.Text(1), -count, std::string("consume"), m_clock.NowMs()});
  if (!logged) return logged.error();
  return nlohmann::json{{"ItemInstanceId", instanceId}, {"RemainingUses", remaining}};
}

}  // namespace server
