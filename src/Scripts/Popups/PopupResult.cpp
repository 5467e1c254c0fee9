#include "Scripts/Popups/PopupResult.h"

#include <string>

#include "Engine/Layout/FieldBinder.h"
#include "Scripts/Managers/ActionPhaseManager.h"
#include "Scripts/SharedData.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Utils/TimeHelper.h"
#include "Vastion/Utils/UIHelper.h"

namespace pairly {
namespace {

using EnumsGame::GameType;
using vastion::UIHelper;

void SetText(engine::Text* text, const std::string& value) {
  if (text != nullptr) text->text = value;
}

}  // namespace

void PopupResult::Awake() {
  engine::FieldBinder bind(*element(), "PopupResult");
  objWin = bind.Find("objWin");
  objLose = bind.Find("objLose");
  imgGold = bind.Get<engine::Image>("objWin/imgGold");
  imgTrophy = bind.Get<engine::Image>("objWin/imgTrophy");
  txtTitle = bind.Get<engine::Text>("objWin/txtTitle");
  txtReward = bind.Get<engine::Text>("objWin/txtReward");
  txtValue = bind.Get<engine::Text>("objWin/txtValue");
  btnOKWin = bind.Get<engine::Button>("objWin/btnOKWin");
  txtLose = bind.Get<engine::Text>("objLose/txtLose");
  txtDetailLose = bind.Get<engine::Text>("objLose/txtDetailLose");
  btnOKLose = bind.Get<engine::Button>("objLose/btnOKLose");
  txtStatsWin = bind.Get<engine::Text>("objWin/txtStatsWin");
  txtStatsLose = bind.Get<engine::Text>("objLose/txtStatsLose");
  isCanClose = false;
  if (txtStatsWin != nullptr) m_statsRow = txtStatsWin->element()->localPosition.y;
  if (txtValue != nullptr) m_rewardRow = txtValue->element()->localPosition.y;
  // Bound once: the board may show the result again after the pause menu was over it.
  if (btnOKWin != nullptr) btnOKWin->onClick.AddListener([this] { OnNextButton(); });
  if (btnOKLose != nullptr) btnOKLose->onClick.AddListener([this] { OnNextButton(); });
}

void PopupResult::ShowWin(GameType type, const MatchStats& stats) {
  const vastion::Hermes& hermes = *vastion::Hermes::Instance();
  SetText(txtTitle, hermes.GetString("POPUP_AP_WIN"));
  SetText(txtReward, hermes.GetString("POPUP_AP_EARN"));
  SetText(txtValue, std::to_string(ActionPhaseManager::Instance()->rewards));
  // Free mode pays nothing; a seasonal match counts its reward as trophies; the daily challenge
  // shows the service's answer in the reward's row; the rest pay gold.
  const bool daily = type == GameType::DAILY_CHALLENGE_GAME;
  const bool paid = type != GameType::FREE_MODE_GAME && !daily;
  UIHelper::Show(imgGold, paid && type != GameType::EVENT_GAME_SEASONAL);
  UIHelper::Show(imgTrophy, type == GameType::EVENT_GAME_SEASONAL);
  UIHelper::Show(txtReward, paid || daily);
  UIHelper::Show(txtValue, paid);
  if (daily) SetText(txtReward, hermes.GetString("DAILY_RESULT_SENDING"));
  SetText(txtStatsWin, StatsText(stats));
  // With nothing paid the stats take the reward's row rather than leave it empty.
  if (txtStatsWin != nullptr) txtStatsWin->element()->localPosition.y = paid || daily ? m_statsRow : m_rewardRow;
  UIHelper::Show(objWin, true);
  UIHelper::Show(objLose, false);
}

void PopupResult::ShowDailyOutcome(const std::string& line) { SetText(txtReward, line); }

void PopupResult::ShowLose(const MatchStats& stats) {
  const vastion::Hermes& hermes = *vastion::Hermes::Instance();
  SetText(txtLose, hermes.GetString("POPUP_AP_LOSE"));
  SetText(txtDetailLose, hermes.GetString("POPUP_AP_LOSE_DETAIL"));
  SetText(txtStatsLose, StatsText(stats));
  UIHelper::Show(objLose, true);
  UIHelper::Show(objWin, false);
}

std::string PopupResult::StatsText(const MatchStats& stats) {
  const vastion::Hermes& hermes = *vastion::Hermes::Instance();
  return hermes.GetString("RESULT_PAIRS", std::to_string(stats.pairsFound), std::to_string(stats.pairsDealt)) +
         "   " + hermes.GetString("RESULT_ATTEMPTS", std::to_string(stats.attempts)) + "   " +
         hermes.GetString("RESULT_TIME", vastion::TimeHelper::MinSecText(stats.seconds));
}

void PopupResult::OnNextButton() {
  vastion::Gaia& gaia = *vastion::Gaia::Instance();
  // Closed (with the button sound) before leaving: a result key still current when the next
  // board asks for it would open that board's result popup at once, before its match is won.
  gaia.ClosePopup();
  SharedData::Instance()->loadingType = EnumsGame::LoadingType::LOADING_BACK_TO_MENU;
  gaia.OnButtonChangeScene("Loading");
}

}  // namespace pairly
