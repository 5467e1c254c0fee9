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

void PaintTexts(engine::Element& element, engine::Color ink) {
  if (auto* text = element.GetComponent<engine::Text>()) text->color = ink;
  for (const auto& child : element.children()) PaintTexts(*child, ink);
}

}  // namespace

void PopupResult::Awake() {
  engine::FieldBinder bind(*element(), "PopupResult");
  objWin = bind.Find("objWin");
  objLose = bind.Find("objLose");
  m_panel = bind.Find("panel");
  imgGold = bind.Get<engine::Image>("objWin/imgGold");
  imgTrophy = bind.Get<engine::Image>("objWin/imgTrophy");
  txtTitle = bind.Get<engine::Text>("objWin/txtTitle");
  txtReward = bind.Get<engine::Text>("objWin/txtReward");
  txtValue = bind.Get<engine::Text>("objWin/txtValue");
  txtValueTrophy = bind.Get<engine::Text>("objWin/txtValueTrophy");
  m_winButtons = bind.Find("objWin/buttons");
  btnOKWin = bind.Get<engine::Button>("objWin/buttons/btnOKWin");
  btnRetryWin = bind.Get<engine::Button>("objWin/buttons/btnRetryWin");
  btnNextWin = bind.Get<engine::Button>("objWin/buttons/btnNextWin");
  txtLose = bind.Get<engine::Text>("objLose/txtLose");
  txtDetailLose = bind.Get<engine::Text>("objLose/txtDetailLose");
  btnOKLose = bind.Get<engine::Button>("objLose/buttons/btnOKLose");
  btnRetryLose = bind.Get<engine::Button>("objLose/buttons/btnRetryLose");
  txtStatsWin = bind.Get<engine::Text>("objWin/txtStatsWin");
  txtStatsLose = bind.Get<engine::Text>("objLose/txtStatsLose");
  isCanClose = false;
  onBackKey = [this] { OnNextButton(); };
  if (txtTitle != nullptr) m_rows.title = txtTitle->element()->localPosition.y;
  if (txtStatsWin != nullptr) m_rows.stats = txtStatsWin->element()->localPosition.y;
  if (m_winButtons != nullptr) m_rows.buttons = m_winButtons->localPosition.y;
  if (m_panel != nullptr) m_rows.panelHeight = m_panel->size.y;
  if (imgGold != nullptr) m_rows.goldX = imgGold->element()->localPosition.x;
  if (txtValue != nullptr) m_rows.valueX = txtValue->element()->localPosition.x;

  for (engine::Button* ok : {btnOKWin, btnOKLose}) {
    if (ok != nullptr) Game().hermes().SetLocalizedChild(ok, "label", "POPUP_BTN_OK");
  }
  for (engine::Button* retry : {btnRetryWin, btnRetryLose}) {
    if (retry != nullptr) Game().hermes().SetLocalizedChild(retry, "label", "POPUP_AP_RETRY");
  }
  if (btnNextWin != nullptr) Game().hermes().SetLocalizedChild(btnNextWin, "label", "POPUP_AP_NEXT");
  // Bound once: the board may show the result again after the pause menu was over it.
  if (btnOKWin != nullptr) btnOKWin->onClick.AddListener([this] { OnNextButton(); });
  if (btnOKLose != nullptr) btnOKLose->onClick.AddListener([this] { OnNextButton(); });
  if (btnRetryWin != nullptr) btnRetryWin->onClick.AddListener([this] { OnReplay(m_retry); });
  if (btnRetryLose != nullptr) btnRetryLose->onClick.AddListener([this] { OnReplay(m_retry); });
  if (btnNextWin != nullptr) btnNextWin->onClick.AddListener([this] { OnReplay(m_next); });
}

void PopupResult::ShowWin(GameType type, const MatchStats& stats) {
  const vastion::Hermes& hermes = Game().hermes();
  const std::string reward = std::to_string(Game().actionPhase().rewards);
  SetText(txtTitle, hermes.GetString("POPUP_AP_WIN"));
  SetText(txtReward, hermes.GetString("POPUP_AP_EARN"));
  SetText(txtValue, reward);
  SetText(txtValueTrophy, reward);
  // Free mode pays nothing; a seasonal match pays its reward in gold and counts it as trophies
  // too; the daily challenge shows the service's answer in the reward's row; the rest pay gold.
  const bool daily = type == GameType::DAILY_CHALLENGE_GAME;
  const bool paid = type != GameType::FREE_MODE_GAME && !daily;
  const bool seasonal = type == GameType::EVENT_GAME_SEASONAL;
  UIHelper::Show(imgGold, paid);
  UIHelper::Show(txtValue, paid);
  UIHelper::Show(imgTrophy, seasonal);
  UIHelper::Show(txtValueTrophy, seasonal);
  UIHelper::Show(txtReward, paid || daily);
  if (daily) SetText(txtReward, hermes.GetString("DAILY_RESULT_SENDING"));
  SetText(txtStatsWin, StatsText(stats));
  PlaceWinRows(paid || daily, seasonal);

  const ActionPhaseManager& match = Game().actionPhase();
  m_retry = MatchReplay::Retry(Game(), match);
  m_next = MatchReplay::Next(Game(), match);
  ShowOffer(btnRetryWin, m_retry);
  ShowOffer(btnNextWin, m_next);
  Emphasise(btnNextWin, m_next.has_value());
  Emphasise(btnRetryWin, false);
  Emphasise(btnOKWin, !m_next);
  Emphasise(btnOKLose, false);
  Emphasise(btnRetryLose, false);
  UIHelper::Show(objWin, true);
  UIHelper::Show(objLose, false);
}

void PopupResult::ShowDailyOutcome(const std::string& line) { SetText(txtReward, line); }

void PopupResult::ShowLose(const MatchStats& stats) {
  const vastion::Hermes& hermes = Game().hermes();
  SetText(txtLose, hermes.GetString("POPUP_AP_LOSE"));
  SetText(txtDetailLose, hermes.GetString("POPUP_AP_LOSE_DETAIL"));
  SetText(txtStatsLose, StatsText(stats));
  if (m_panel != nullptr) m_panel->size.y = m_rows.panelHeight;
  m_retry = MatchReplay::Retry(Game(), Game().actionPhase());
  m_next.reset();
  ShowOffer(btnRetryLose, m_retry);
  Emphasise(btnRetryLose, m_retry.has_value());
  Emphasise(btnOKLose, !m_retry);
  Emphasise(btnOKWin, false);
  Emphasise(btnNextWin, false);
  UIHelper::Show(objLose, true);
  UIHelper::Show(objWin, false);
}

void PopupResult::PlaceWinRows(bool paid, bool seasonal) {
  // Gold and trophies side by side in a seasonal win; gold alone, centred, otherwise.
  const float shift = seasonal ? -180.0f : 0.0f;
  if (imgGold != nullptr) imgGold->element()->localPosition.x = m_rows.goldX + shift;
  if (txtValue != nullptr) txtValue->element()->localPosition.x = m_rows.valueX + shift;
  // A win that pays nothing has no reward rows: the others close up in a smaller panel rather
  // than leave a gap where the reward would be.
  constexpr float Unpaid = 100;
  const float closeUp = paid ? 0.0f : Unpaid;
  if (txtTitle != nullptr) txtTitle->element()->localPosition.y = m_rows.title - closeUp / 2;
  if (txtStatsWin != nullptr) txtStatsWin->element()->localPosition.y = m_rows.stats + closeUp * 0.7f;
  if (m_winButtons != nullptr) m_winButtons->localPosition.y = m_rows.buttons + closeUp / 2;
  if (m_panel != nullptr) m_panel->size.y = m_rows.panelHeight - closeUp;
}

void PopupResult::ShowOffer(engine::Button* button, const std::optional<QueuedMatch>& match) {
  if (button == nullptr) return;
  UIHelper::Show(button, match.has_value());
  if (!match) return;
  const int cost = MatchReplay::EnergyCost(match->gameType);
  engine::Element* costRow = button->element()->Find("cost");
  if (costRow != nullptr) {
    costRow->SetActive(cost > 0);
    if (auto* amount = costRow->GetComponentInChildren<engine::Text>()) amount->text = std::to_string(cost);
  }
  // Free of charge, the caption takes the whole button.
  if (engine::Element* label = button->element()->Find("label")) label->localPosition.y = cost > 0 ? 14.0f : 0.0f;
}

void PopupResult::Emphasise(engine::Button* button, bool main) {
  if (button == nullptr) return;
  button->isDefault = main;
  if (auto* face = button->element()->GetComponent<engine::Image>()) {
    face->color = main ? engine::Color{0x27, 0xAE, 0x60, 255} : engine::Color{0xE8, 0xEC, 0xF8, 255};
  }
  const engine::Color ink = main ? engine::Color{255, 255, 255, 255} : engine::Color{0x2E, 0x3B, 0x73, 255};
  PaintTexts(*button->element(), ink);
}

std::string PopupResult::StatsText(const MatchStats& stats) const {
  const vastion::Hermes& hermes = Game().hermes();
  return hermes.GetString("RESULT_PAIRS", std::to_string(stats.pairsFound), std::to_string(stats.pairsDealt)) +
         "   " + hermes.GetString("RESULT_ATTEMPTS", std::to_string(stats.attempts)) + "   " +
         hermes.GetString("RESULT_TIME", vastion::TimeHelper::MinSecText(stats.seconds));
}

void PopupResult::OnNextButton() { OnReplay(std::nullopt); }

void PopupResult::OnReplay(const std::optional<QueuedMatch>& match) {
  vastion::Gaia& gaia = Game().gaia();
  // Closed (with the button sound) before leaving: a result key still current when the next
  // board asks for it would open that board's result popup at once, before its match is won.
  gaia.ClosePopup();
  SharedData& shared = Game().shared();
  // The finished match is paid and saved first in either case; the loading screen then starts
  // this one, charging its energy as any start does.
  shared.matchAfterResult = match;
  shared.loadingType = EnumsGame::LoadingType::LOADING_BACK_TO_MENU;
  gaia.OnButtonChangeScene("Loading");
}

}  // namespace pairly
