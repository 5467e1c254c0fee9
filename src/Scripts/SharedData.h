#pragma once
// The values one screen hands to the next, and the links to the legal pages on the maker's
// web site.
#include <optional>
#include <string>

#include "Scripts/EnumsGame.h"
#include "Vastion/Hestia/Base/DataCredential.h"
#include "Vastion/Singleton.h"

namespace pairly {

class SharedData : public vastion::Singleton<SharedData> {
 public:
  EnumsGame::LoadingType loadingType = EnumsGame::LoadingType::LOADING_TO_ACTION_PHASE;
  EnumsGame::StoreItemType storeType = EnumsGame::StoreItemType::BACK_CARD_ITEM;
  bool disabledRateTemporary = false;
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
  static void OpenMakerPage(const std::string& path);
};

}  // namespace pairly
