#include "Scripts/AccountNotice.h"

#include "Engine/App/Application.h"
#include "Scripts/Managers/StoreManager.h"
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

AccountNotice::Account AccountNotice::Current() {
  const StoreManager* store = StoreManager::Instance();
  const vastion::Pandora* pandora = vastion::Pandora::Instance();
  const vastion::Hestia* hestia = vastion::Hestia::Instance();
  std::optional<platform::AccountInfo> info;
  // Only the record of the account signed in now counts.
  if (pandora != nullptr && pandora->playerPandora && pandora->playerPandora->accountInfo &&
      pandora->playerPandora->accountInfo->PlayerId == vastion::Pandora::SignedInPlayerId()) {
    info = pandora->playerPandora->accountInfo;
  }
  return Of(store != nullptr ? store->playerGolds : 0, store != nullptr ? store->playerEnergies : 0, info,
            engine::Application::device().deviceUniqueIdentifier,
            hestia != nullptr ? hestia->dataCredential.LoginMethod() : LoginMethod::SKIP_LOGIN);
}

std::string AccountNotice::BeforeSwitch(Switch to, const Account& leaving) {
  const Hermes& hermes = *Hermes::Instance();
  const char* what = to == Switch::ToEmail          ? "ACCOUNT_SWITCH_TO_EMAIL"
                     : to == Switch::ToGameServices ? "ACCOUNT_SWITCH_TO_GOOGLE"
                                                    : "ACCOUNT_SWITCH_TO_DEVICE";
  std::string text = hermes.GetString(what);
  text += " " + hermes.GetString("ACCOUNT_SWITCH_LEAVES", std::to_string(leaving.gold), std::to_string(leaving.energy));
  const std::string back = WayBack(leaving);
  if (!back.empty()) text += " " + back;
  return text;
}

std::string AccountNotice::WayBack(const Account& leaving) {
  const Hermes& hermes = *Hermes::Instance();
  if (!leaving.email.empty()) return hermes.GetString("ACCOUNT_SWITCH_BACK_EMAIL", leaving.email);
  if (leaving.gameServices) return hermes.GetString("ACCOUNT_SWITCH_BACK_GOOGLE");
  if (leaving.thisDevice) return hermes.GetString("ACCOUNT_SWITCH_BACK_DEVICE");
  return {};
}

std::string AccountNotice::PlayingOn(const Account& account, LoginMethod storedMethod) {
  const Hermes& hermes = *Hermes::Instance();
  if (account.thisDevice) return hermes.GetString("SETTINGS_ACCOUNT_ON_DEVICE");
  if (storedMethod == LoginMethod::EMAIL_AND_PASSWORD) {
    const std::string email =
        !account.email.empty() ? account.email : vastion::Hestia::Instance()->dataCredential.Email();
    return hermes.GetString("SETTINGS_ACCOUNT_ON_EMAIL", email);
  }
  if (storedMethod == LoginMethod::GOOGLE_PLAY_GAME) return hermes.GetString("SETTINGS_ACCOUNT_ON_GOOGLE");
  return hermes.GetString("SETTINGS_ACCOUNT_ON_DEVICE");
}

}  // namespace pairly
