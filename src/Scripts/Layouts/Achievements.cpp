#include "Scripts/Layouts/Achievements.h"

#include <string>

#include "Engine/Layout/FieldBinder.h"
#include "Scripts/Managers/AchievementsManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Scripts/Managers/StoreManager.h"
#include "Vastion/Calliope/Calliope.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Pandora/Pandora.h"

namespace pairly {
namespace {

using vastion::Gaia;

}  // namespace

void Achievements::Awake() {
  engine::FieldBinder bind(*element(), "Achievements");
  btnBack = bind.Get<engine::Button>("btnBack");
  achieves = Game().save().playerData.DataAchievements();
  if (btnBack != nullptr) btnBack->onClick.AddListener([this] { Game().gaia().OnButtonBackHandling(); });
  for (int i = 0; i < Rows; ++i) {
    const std::string row = "list/content/achieveObj[" + std::to_string(i) + "]";
    achieveObj[i] = bind.Find(row);
    m_rows[i] = bind.Get<AchievementUIV2>(row);
    // Bound once: a press claims from the list as it is at that moment. (The rows wake after
    // the screen, so their own fields are not set yet.)
    if (auto* claim = bind.Get<engine::Button>(row + "/btnClaim")) claim->onClick.AddListener([this, i] { OnRowPressed(i); });
  }
  if (engine::Element* title = element()->Find("txtTitle")) {
    Game().hermes().SetLocalized(title->GetComponent<engine::Text>(), "ACHIEVEMENTS_SCREEN_TITLE");
  }
}

void Achievements::Start() {
  AddSceneStack(true);
  OnDataSet();
}

void Achievements::OnDataSet() {
  Game().calliope().PlaySFX(0);
  for (int i = 0; i < Rows; ++i) {
    if (m_rows[i] == nullptr) continue;
    // A table of fewer than six achievements is a content fault: its empty rows stay hidden.
    const bool present = static_cast<std::size_t>(i) < achieves.size();
    m_rows[i]->element()->SetActive(present);
    if (present) m_rows[i]->SetDataAchievement(achieves[static_cast<std::size_t>(i)]);
  }
}

void Achievements::OnRowPressed(int row) {
  if (static_cast<std::size_t>(row) < achieves.size()) OnClaim(achieves[static_cast<std::size_t>(row)]);
}

void Achievements::OnClaim(Achieve objAchieve) {
  Game().calliope().PlaySFX(0);
  const Achieve before = objAchieve;
  const std::int32_t reward = ClaimLowestTier(objAchieve);
  if (objAchieve == before) return;  // no tier to claim: nothing changed
  for (Achieve& entry : achieves) {
    if (entry.IDAchievements() == objAchieve.IDAchievements()) {
      entry = objAchieve;
      break;
    }
  }
  SaveManager& save = Game().save();
  save.playerData.SetDataAchievements(achieves);
  save.UpdatePlayerData();
  // The service's copy of the record replaces the device's at the next start: left claimable
  // there, the tier would be paid again. Requests leave in order, so it is stored before the
  // grant is made.
  Game().pandora().playerPandora->SavePlayerDataOnline();
  StartCoroutine(ClaimTask(reward));
}

engine::Task Achievements::ClaimTask(std::int32_t reward) {
  std::vector<StoreManager::Grant> grants{{"giftGold", std::nullopt, reward, "ACHIEVEMENT REWARDS"}};
  bool granted = false;
  co_await Game().store().Claim(std::move(grants), granted);
  OnDataSet();
}

std::int32_t Achievements::ClaimLowestTier(Achieve& achieve) {
  constexpr std::int32_t Claimable = AchievementsManager::TIER_CLAIMABLE;
  constexpr std::int32_t Claimed = AchievementsManager::TIER_CLAIMED;
  if (achieve.IsTarget1Complete() == Claimable) {
    achieve.SetIsTarget1Complete(Claimed);
    return achieve.Reward1();
  }
  if (achieve.IsTarget2Complete() == Claimable) {
    achieve.SetIsTarget2Complete(Claimed);
    return achieve.Reward2();
  }
  if (achieve.IsTarget3Complete() == Claimable) {
    achieve.SetIsTarget3Complete(Claimed);
    return achieve.Reward3();
  }
  return 0;
}

}  // namespace pairly
