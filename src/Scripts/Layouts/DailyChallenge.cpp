#include "Scripts/Layouts/DailyChallenge.h"

#include <algorithm>
#include <cstdio>

#include "Engine/Layout/FieldBinder.h"
#include "Engine/Time/Time.h"
#include "Scripts/Managers/ActionPhaseManager.h"
#include "Scripts/Managers/DailyChallengeManager.h"
#include "Scripts/SharedData.h"
#include "Vastion/Calliope/Calliope.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Utils/UIHelper.h"

namespace pairly {
namespace {

using vastion::Hermes;

engine::Text* Caption(const engine::Button* button) {
  return button != nullptr ? button->element()->GetComponentInChildren<engine::Text>() : nullptr;
}

}  // namespace

void DailyChallenge::Awake() {
  engine::FieldBinder bind(*element(), "DailyChallenge");
  btnBack = bind.Get<engine::Button>("btnBack");
  btnPlay = bind.Get<engine::Button>("panelInfo/btnPlay");
  txtTitle = bind.Get<engine::Text>("txtTitle");
  txtBoard = bind.Get<engine::Text>("panelInfo/txtBoard");
  txtBest = bind.Get<engine::Text>("panelInfo/txtBest");
  txtRank = bind.Get<engine::Text>("panelInfo/txtRank");
  txtNext = bind.Get<engine::Text>("panelInfo/txtNext");
  txtDayTurns = bind.Get<engine::Text>("panelInfo/txtDayTurns");
  txtTop = bind.Get<engine::Text>("panelTop/txtTop");
  txtAround = bind.Get<engine::Text>("panelAround/txtAround");
  txtEmpty = bind.Get<engine::Text>("panelTop/txtEmpty");
  txtAroundEmpty = bind.Get<engine::Text>("panelAround/txtAroundEmpty");
  for (std::size_t i = 0; i < rowsTop.size(); ++i) {
    rowsTop[i] = bind.Get<engine::Text>("panelTop/rows/rowsTop[" + std::to_string(i) + "]");
  }
  for (std::size_t i = 0; i < rowsAround.size(); ++i) {
    rowsAround[i] = bind.Get<engine::Text>("panelAround/rows/rowsAround[" + std::to_string(i) + "]");
  }
  Game().hermes().SetLocalized(txtTitle, "DAILY_TITLE");
  Game().hermes().SetLocalized(txtDayTurns, "DAILY_DAY_TURNS");
  Game().hermes().SetLocalized(txtTop, "DAILY_TOP");
  Game().hermes().SetLocalized(txtAround, "DAILY_AROUND");
  Game().hermes().SetLocalized(txtEmpty, "DAILY_EMPTY");
  Game().hermes().SetLocalized(txtAroundEmpty, "DAILY_AROUND_EMPTY");
  Game().hermes().SetLocalized(Caption(btnPlay), "DAILY_PLAY");
  if (btnBack != nullptr) btnBack->onClick.AddListener([this] { Game().gaia().OnButtonBackHandling(); });
  if (btnPlay != nullptr) btnPlay->onClick.AddListener([this] { OnPlay(); });
}

void DailyChallenge::Start() {
  AddSceneStack(true);
  // Nothing to play until the service has said what today's board is.
  if (btnPlay != nullptr) btnPlay->interactable = false;
  ShowChallenge();
  ShowRows();
  m_newDayAsked = true;  // the read below brings today's, whichever day the one held is
  StartCoroutine(Refresh());
}

engine::Task DailyChallenge::Refresh() {
  DailyChallengeManager& daily = Game().dailyChallenge();
  const bool read = co_await daily.FetchToday();
  if (!read) co_return;
  m_newDayAsked = false;
  ShowChallenge();
  const bool rows = co_await daily.FetchLeaderboard();
  if (!rows) co_return;
  ShowChallenge();
  ShowRows();
}

void DailyChallenge::Update() {
  const DailyChallengeManager& daily = Game().dailyChallenge();
  if (txtNext == nullptr || !daily.today) return;
  const std::int64_t left = daily.SecondsLeft();
  char clock[24];
  std::snprintf(clock, sizeof clock, "%02lld:%02lld:%02lld", static_cast<long long>(left / 3600),
                static_cast<long long>(left / 60 % 60), static_cast<long long>(left % 60));
  const std::string text = Game().hermes().GetString("DAILY_NEXT", clock);
  if (txtNext->text != text) txtNext->text = text;
  // A new day: read the new challenge (and with it the new board) once.
  if (left == 0 && !m_newDayAsked) {
    m_newDayAsked = true;
    StartCoroutine(Refresh());
  }
}

void DailyChallenge::ShowChallenge() {
  const DailyChallengeManager& daily = Game().dailyChallenge();
  const Hermes& hermes = Game().hermes();
  const bool known = daily.today.has_value();
  if (btnPlay != nullptr) btnPlay->interactable = known;
  vastion::UIHelper::Show(txtNext, known);
  if (!known) {
    if (txtBoard != nullptr) txtBoard->text = "";
    if (txtBest != nullptr) txtBest->text = "";
    if (txtRank != nullptr) txtRank->text = "";
    return;
  }
  if (txtBoard != nullptr) txtBoard->text = hermes.GetString("DAILY_BOARD", std::to_string(daily.today->Cards));
  if (txtBest != nullptr) {
    txtBest->text = daily.today->Best ? hermes.GetString("DAILY_BEST", daily.TimeText(daily.today->Best->TimeMs))
                                      : hermes.GetString("DAILY_NO_BEST");
  }
  const auto own = daily.OwnRow(Game().pandora().SignedInPlayerId());
  if (txtRank != nullptr) {
    txtRank->text = own ? hermes.GetString("DAILY_RANK", std::to_string(own->Position + 1)) : hermes.GetString("DAILY_NO_RANK");
  }
  Game().hermes().SetLocalized(Caption(btnPlay), daily.today->Best ? "DAILY_PLAY_AGAIN" : "DAILY_PLAY");
}

void DailyChallenge::ShowRows() {
  const DailyChallengeManager& daily = Game().dailyChallenge();
  const Hermes& hermes = Game().hermes();
  const std::string me = Game().pandora().SignedInPlayerId();
  auto fill = [&](auto& texts, const std::vector<platform::LeaderboardEntry>& rows) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
      engine::Text* text = texts[i];
      if (text == nullptr) continue;
      const bool shown = i < rows.size();
      text->element()->SetActive(shown);
      if (!shown) continue;
      const platform::LeaderboardEntry& row = rows[i];
      text->text = hermes.GetString("DAILY_ROW", std::to_string(row.Position + 1), daily.RowName(row)) +
                   "   " + daily.TimeText(row.StatValue);
      // The player's own row stands out.
      text->color = row.PlayerId == me ? engine::Color{255, 233, 168, 255} : engine::Color{255, 255, 255, 255};
    }
  };
  fill(rowsTop, daily.top);
  fill(rowsAround, daily.around);
  vastion::UIHelper::Show(txtEmpty, daily.top.empty());
  // Before a finish the player has no place on the board, so nobody stands around them yet.
  vastion::UIHelper::Show(txtAroundEmpty, daily.around.empty());
}

void DailyChallenge::OnPlay() {
  DailyChallengeManager& daily = Game().dailyChallenge();
  if (!daily.today) return;
  ActionPhaseManager& match = Game().actionPhase();
  match.gameType = EnumsGame::GameType::DAILY_CHALLENGE_GAME;
  match.selectedMission = Mission();
  match.selectedMission.SetLevelPair(daily.today->Cards / 2);
  daily.StartBoard();
  Game().shared().loadingType = EnumsGame::LoadingType::LOADING_TO_ACTION_PHASE;
  Game().calliope().PlaySFX(0);
  Game().gaia().OnButtonChangeScene("Loading");
}

}  // namespace pairly
