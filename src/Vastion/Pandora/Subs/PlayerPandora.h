#pragma once
// The signed-in player's own data on the backend: the key-value store holding the cloud copy
// of the player's record and of the daily rewards, the inventory with the balances, the
// display name and a few account operations.
#include <cstdint>
#include <optional>
#include <string>

#include "Platform/Backend/AuthRecords.h"
#include "Platform/Backend/EconomyRecords.h"
#include "Vastion/Context.h"
#include "Vastion/Pandora/PandoraReply.h"
#include "Vastion/Pandora/PandoraRequest.h"

namespace vastion {

class PlayerPandora {
 public:
  explicit PlayerPandora(Context& context) : m_context(context) {}
  // Whether the last GetPlayerDataOnline put the server's copy of the player's record in
  // place of the device's (false when the server held none, or none that could be used).
  bool playerDataTaken = false;

  // Sends nothing (an unsent handle) while the record has no progress JSON.
  PandoraRequest SavePlayerDataOnline();
  // Sends nothing (an unsent handle) while there is no daily-rewards record.
  PandoraRequest SavePlayerDailyRewardsOnline();
  PandoraRequest GetPlayerDataOnline();
  // The items and balances, the reply of its own request.
  PandoraReply<platform::GetInventoryResult> GetPlayerInventories();
  PandoraRequest ChangeUsername(const std::string& name);
  PandoraRequest UpdateAvatar(const std::string& url);
  // The signed-in account's record (its sign-ins), the reply of its own request.
  PandoraReply<platform::GetAccountInfoResult> GetAccountInfo();
  PandoraRequest ConsumeItemInventory(const platform::ItemInstance& itemInstance, std::int32_t amount);

 private:
  Context& Framework() const { return m_context; }
  Context& m_context;
};

}  // namespace vastion
