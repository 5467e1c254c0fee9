#include "Scripts/AccountNotice.h"

#include "Engine/App/Application.h"
#include "Engine/Engine.h"
#include "Scripts/GameContext.h"
#include "Scripts/Managers/StoreManager.h"
#include "Scripts/SharedData.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Hestia/Hestia.h"
#include "Vastion/Pandora/Pandora.h"

namespace pairly {

using vastion::Enums::LoginMethod;
using vastion::Hermes;

AccountNotice::Account AccountNotice::Of(std::int32_t gold, std::int32_t energy,
                                         const std::optional<platform::AccountInfo>& info, const std::string& deviceId,
                                         LoginMethod storedMethod) {
  Account account;
  account.gold = gold;
  account.energy = energy;
  if (!info) {
    // Without the service's record only the device's own account is known for sure.
    account.thisDevice = storedMethod == LoginMethod::SKIP_LOGIN;
    return account;
  }
  account.known = true;
  account.email = info->Email.value_or("");
  account.gameServices = info->GameServicesAccountId.has_value();
  account.thisDevice = !deviceId.empty() && info->AndroidDeviceId.value_or("") == deviceId;
  return account;
}

AccountNotice::Account AccountNotice::Current(const GameContext& game) {
  const StoreManager& store = game.store();
  std::optional<platform::AccountInfo> info;
  // Only the record of the account signed in now counts.
  const std::optional<platform::AccountInfo>& read = game.shared().accountInfo;
  if (read && read->PlayerId == game.pandora().SignedInPlayerId()) {
    info = read;
  }
  return Of(store.playerGolds, store.playerEnergies, info,
            game.engine().device().deviceUniqueIdentifier,
            game.hestia().dataCredential.LoginMethod());
}

std::string AccountNotice::BeforeSwitch(const GameContext& game, Switch to, const Account& leaving) {
  const Hermes& hermes = game.hermes();
  const char* what = to == Switch::ToEmail          ? "ACCOUNT_SWITCH_TO_EMAIL"
                     : to == Switch::ToGameServices ? "ACCOUNT_SWITCH_TO_GOOGLE"
                                                    : "ACCOUNT_SWITCH_TO_DEVICE";
  std::string text = hermes.GetString(what);
  text += " " + hermes.GetString("ACCOUNT_SWITCH_LEAVES", std::to_string(leaving.gold), std::to_string(leaving.energy));
  const std::string back = WayBack(game, leaving);
  if (!back.empty()) text += " " + back;
  return text;
}

std::string AccountNotice::WayBack(const GameContext& game, const Account& leaving) {
  const Hermes& hermes = game.hermes();
  if (!leaving.email.empty()) return hermes.GetString("ACCOUNT_SWITCH_BACK_EMAIL", leaving.email);
  if (leaving.gameServices) return hermes.GetString("ACCOUNT_SWITCH_BACK_GOOGLE");
  if (leaving.thisDevice) return hermes.GetString("ACCOUNT_SWITCH_BACK_DEVICE");
  return {};
}

std::string AccountNotice::PlayingOn(const GameContext& game, const Account& account, LoginMethod storedMethod) {
  const Hermes& hermes = game.hermes();
  if (account.thisDevice) return hermes.GetString("SETTINGS_ACCOUNT_ON_DEVICE");
  if (storedMethod == LoginMethod::EMAIL_AND_PASSWORD) {
    const std::string email =
        !account.email.empty() ? account.email : game.hestia().dataCredential.Email();
    return hermes.GetString("SETTINGS_ACCOUNT_ON_EMAIL", email);
  }
  if (storedMethod == LoginMethod::GOOGLE_PLAY_GAME) return hermes.GetString("SETTINGS_ACCOUNT_ON_GOOGLE");
  return hermes.GetString("SETTINGS_ACCOUNT_ON_DEVICE");
}

}  // namespace pairly
