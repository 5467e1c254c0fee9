#pragma once
// The signed-in player's own data on the backend: the key-value store holding the cloud copy
// of the player's record and of the daily rewards, the inventory with the balances, the
// display name and a few account operations.
#include <cstdint>
#include <optional>
#include <string>

#include "Platform/Backend/AuthRecords.h"
#include "Platform/Backend/EconomyRecords.h"

namespace vastion {

class PlayerPandora {
 public:
  std::optional<platform::GetInventoryResult> inventoriesData;
  std::optional<platform::AccountInfo> accountInfo;
  // Whether the last GetPlayerDataOnline put the server's copy of the player's record in
  // place of the device's (false when the server held none, or none that could be used).
  bool playerDataTaken = false;

  // Sends nothing, and leaves the status alone, while the record has no progress JSON.
  void SavePlayerDataOnline();
  // Sends nothing, and leaves the status alone, while there is no daily-rewards record.
  void SavePlayerDailyRewardsOnline();
  void GetPlayerDataOnline();
  void GetPlayerInventories();
  void ChangeUsername(const std::string& name);
  void UpdateAvatar(const std::string& url);
  void GetAccountInfo();
  void ConsumeItemInventory(const platform::ItemInstance& itemInstance, std::int32_t amount);
};

}  // namespace vastion
