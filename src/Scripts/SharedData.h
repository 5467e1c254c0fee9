#pragma once
// The values one screen hands to the next, and the links to the legal pages on the maker's
// web site.
#include <optional>
#include <string>

#include "Platform/Backend/AuthRecords.h"
#include "Scripts/EnumsGame.h"
#include "Vastion/Enums.h"
#include "Scripts/Managers/MatchReplay.h"
#include "Vastion/Hestia/Base/DataCredential.h"
#include "Scripts/GameBehaviour.h"

namespace pairly {

class SharedData : public GameBehaviour<> {
 public:
  EnumsGame::LoadingType loadingType = EnumsGame::LoadingType::LOADING_TO_ACTION_PHASE;
  EnumsGame::StoreItemType storeType = EnumsGame::StoreItemType::BACK_CARD_ITEM;
  // The currency the shop opens on next (its tab), set by whoever sends the player there short
  // of it; the shop takes it and puts it back to gold.
  vastion::Enums::Currencies shopCurrency = vastion::Enums::Currencies::GD;
  // The events tab a match was started from: the events screen comes back to it after the match.
  std::optional<EnumsGame::GameType> eventsTab;
  // The match a result's Retry or Next asked for: the loading screen starts it after paying the
  // one just finished, instead of going back to the menu.
  std::optional<QueuedMatch> matchAfterResult;
  // That match wanted more energy than the player had once paid: the menu screen it ends on
  // shows the not-enough-currency popup for this many.
  std::optional<int> missingEnergyAfterResult;
  bool disabledRateTemporary = false;
  // The service's record of an account (its sign-ins) as the options screen last read it; the
  // account notices use it while it is the signed-in account's.
  std::optional<platform::AccountInfo> accountInfo;
  // The credential the game signed in with before an account operation was handed to the
  // loading screen: what it goes back to when the operation does not happen.
  std::optional<vastion::DataCredential> credentialBefore;
  // Offline mode was switched off in the options: once first loading has signed in again, the
  // player is back there and told so.
  bool backOnline = false;

  void Init() { disabledRateTemporary = false; }
  void OpenTermsAndCondition() const { OpenMakerPage("/terms-of-services"); }
  void OpenPrivacyPolicy() const { OpenMakerPage("/privacy-policy"); }
  void OpenEULA() const { OpenMakerPage("/tavls-eula-kv"); }

  // "https://" + the maker's web site (a setting) + path.
  static std::string MakerPage(const std::string& path);

 private:
  void OpenMakerPage(const std::string& path) const;
};

}  // namespace pairly
