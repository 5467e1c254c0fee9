#pragma once
// The values one screen hands to the next, and the links to the legal pages on the maker's
// web site.
#include <string>

#include "Scripts/EnumsGame.h"
#include "Vastion/Enums.h"
#include "Vastion/Singleton.h"

namespace pairly {

class SharedData : public vastion::Singleton<SharedData> {
 public:
  EnumsGame::LoadingType loadingType = EnumsGame::LoadingType::LOADING_TO_ACTION_PHASE;
  EnumsGame::StoreItemType storeType = EnumsGame::StoreItemType::BACK_CARD_ITEM;
  // The currency the shop opens on next (its tab), set by whoever sends the player there short
  // of it; the shop takes it and puts it back to gold.
  vastion::Enums::Currencies shopCurrency = vastion::Enums::Currencies::GD;
  bool disabledRateTemporary = false;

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
