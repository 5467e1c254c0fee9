#include "Scripts/Layouts/APCampaign.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "Engine/Engine.h"
#include "Engine/Layout/FieldBinder.h"
#include "Engine/Time/Time.h"
#include "Scripts/GameVariables.h"
#include "Scripts/Managers/ActionPhaseManager.h"
#include "Scripts/Managers/CampaignBestTimes.h"
#include "Scripts/Managers/DailyChallengeManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "Vastion/Ads/AdsManager.h"
#include "Vastion/Calliope/Calliope.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Hestia/Hestia.h"
#include "Vastion/Utils/TimeHelper.h"

namespace pairly {
namespace {

using EnumsGame::GameType;
using EnumsGame::ResultMatch;
using vastion::Gaia;

// Made once: the board asks for these keys every frame.
const std::string KeyPause(GameVariables::POPUP_IGM);
const std::string KeyTutorial(GameVariables::POPUP_TUTORIAL);
const std::string KeyConfirmation(GameVariables::POPUP_CONFIRMATION);
const std::string KeyResult(GameVariables::POPUP_RESULT);

constexpr int TutorialPairs = 2;
constexpr int TutorialReward = 200;
constexpr int GoldPerPair = 10;

// A seasonal win pays by whole minutes on the clock: the quicker, the more.
int SeasonalReward(int minutes) {
  if (minutes <= 2) return 100;
  if (minutes == 3) return 70;
  if (minutes == 4) return 50;
  return 20;
}

}  // namespace

bool APCampaign::isPause() const {
  Gaia& gaia = Game().gaia();
  return gaia.IsSpecificPopupOpen(KeyPause) || gaia.IsSpecificPopupOpen(KeyConfirmation) ||
         gaia.IsSpecificPopupOpen(KeyResult);
}

void APCampaign::Awake() {
  engine::FieldBinder bind(*element(), "APCampaign");
  popupPause = bind.Get<PopupIGM>("popupPause");
  popupTutorial = bind.Get<PopupTutorial>("popupTutorial");
  popupResult = bind.Get<PopupResult>("popupResult");
  popupConfirmation = bind.Get<PopupConfirmation>("popupConfirmation");
  panelCards = bind.Find("panelCards");
  panelCardsSeasonal = bind.Find("panelCardsSeasonal");
  btnPause = bind.Get<engine::Button>("btnPause");
  background = bind.Get<engine::Image>("background");
  txtTimer = bind.Get<engine::Text>("txtTimer");
  txtMoves = bind.Get<engine::Text>("txtMoves");
  BindSlots(bind, "panelCards/cards", NormalSlots, cards);
  BindSlots(bind, "panelCardsSeasonal/cardsSeasonalEvt", SeasonalSlots, cardsSeasonalEvt);
  // A layout that lacks fields fails the screen's load when this returns; nothing to set up.
  if (popupPause == nullptr || popupTutorial == nullptr || popupResult == nullptr || popupConfirmation == nullptr ||
      panelCards == nullptr || panelCardsSeasonal == nullptr || btnPause == nullptr || background == nullptr ||
      txtTimer == nullptr) {
    return;
  }
  SetUpBoard();
}

void APCampaign::SetUpBoard() {
  const vastion::DataSettings& settings = Game().hestia().dataSettings;
  // Only free mode may wait longer: everywhere else the wait is part of the timed, paid match.
  const bool moreTime = settings.MoreTimeToLook() && Game().actionPhase().gameType == GameType::FREE_MODE_GAME;
  _timeDelayToFlip = moreTime ? MoreTimeTurnBackSeconds : TurnBackSeconds;
  btnPause->onClick.AddListener([this] { Game().gaia().OpenPopup(KeyPause); });
  panelCardsSeasonal->SetActive(IsSeasonal());
  panelCards->SetActive(!IsSeasonal());
  const DataPlayerBase& player = Game().save().playerData;
  background->path = ActionPhaseManager::GetBackground(player.BackgroundAP(), false).value_or("");
  // Bound once, here: the slots stay for the screen's life and only their card data changes.
  for (Card* slot : SlotsInUse()) {
    if (auto* button = slot->element()->GetComponent<engine::Button>()) {
      button->onClick.AddListener([this, slot] { OnCardTouch(slot); });
    }
  }
  ApplyDataCards();
  if (!Game().hestia().IsOffline()) {
    // The loading screen closes it again.
    Game().ads().ShowBannerAds(vastion::Enums::AdsBannerSize::DEFAULT_SIZE,
                                                   vastion::Enums::AdsBannerPosition::TOP_CENTER);
  }
}

void APCampaign::BindSlots(engine::FieldBinder& bind, const char* field, int count, std::vector<Card*>& slots) {
  slots.clear();
  for (int i = 0; i < count; ++i) {
    const std::string path = std::string(field) + "[" + std::to_string(i) + "]";
    engine::Element* slot = bind.Find(path);
    if (slot == nullptr) continue;
    // A slot shows its card on its Image and takes presses on its Button; the Card holding
    // the data is the board's own and is put there now.
    bind.Get<engine::Image>(path);
    bind.Get<engine::Button>(path);
    Card* card = slot->GetComponent<Card>();
    slots.push_back(card != nullptr ? card : &slot->AddComponent<Card>());
  }
}

void APCampaign::Start() {
  AddSceneStack(true);
  Gaia& gaia = Game().gaia();
  gaia.AddPopup(KeyPause, popupPause);
  gaia.AddPopup(KeyTutorial, popupTutorial);
  gaia.AddPopup(KeyConfirmation, popupConfirmation);
  gaia.AddPopup(KeyResult, popupResult);
  canFlip = true;
  sumPairing = 0;
  sumAttempts = 0;
  m_playSeconds = 0;
  SetQuitQuestion();

  const ActionPhaseManager& match = Game().actionPhase();
  const bool hasClock = match.gameType == GameType::CAMPAIGN_GAME || match.gameType == GameType::EVENT_GAME_SEASONAL ||
                        match.gameType == GameType::DAILY_CHALLENGE_GAME;
  const bool freeMode = match.gameType == GameType::FREE_MODE_GAME;
  if (txtTimer != nullptr) txtTimer->element()->SetActive(hasClock || freeMode);
  if (hasClock) {
    timeCount = match.gameType == GameType::CAMPAIGN_GAME
                    ? static_cast<float>(vastion::TimeHelper::TimeConvertToInt(match.selectedMission.TimeComplete()))
                    : 0.0f;
    SetTimer();
  }
  if (freeMode) ShowClock(0);
  if (txtMoves != nullptr) txtMoves->element()->SetActive(match.gameType != GameType::TUTORIAL_GAME);
  ShowMoves();

  if (btnPause != nullptr) btnPause->element()->SetActive(true);
  if (match.gameType == GameType::TUTORIAL_GAME) {
    if (btnPause != nullptr) btnPause->element()->SetActive(false);
    gaia.OpenPopup(KeyTutorial);
  }
}

void APCampaign::Update() {
  Gaia& gaia = Game().gaia();
  OnBackKey();
  if (gaia.IsSpecificPopupOpen(KeyPause)) return;

  const auto dt = static_cast<float>(Game().engine().deltaTime());
  if (!gaia.IsAnyPopupOpen()) m_playSeconds += dt;
  switch (Game().actionPhase().gameType) {
    case GameType::CAMPAIGN_GAME:
      if (timeCount > 0 && !isPause()) {
        timeCount -= dt;
        SetTimer();
      }
      break;
    case GameType::EVENT_GAME_SEASONAL:
    case GameType::DAILY_CHALLENGE_GAME:
      if (!isPause()) {
        timeCount += dt;
        SetTimer();
      }
      break;
    case GameType::FREE_MODE_GAME:
      ShowClock(m_playSeconds);
      break;
    default:
      break;
  }
  CheckIfMatch();
  CheckCondition();
}

void APCampaign::ApplyDataCards() {
  firstCard = nullptr;
  secondCard = nullptr;
  const std::vector<Card>& dealt = Game().actionPhase().GetCardsObject();
  m_dealtSlots.clear();
  const std::vector<Card*>& slots = SlotsInUse();
  const bool reduceMotion = Game().hestia().dataSettings.ReduceMotion();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    Card* slot = slots[i];
    const bool holdsCard = i < dealt.size();
    slot->element()->SetActive(holdsCard);
    if (!holdsCard) continue;
    slot->CopyData(dealt[i]);
    slot->ChangeSide(false);
    slot->SetReduceMotion(reduceMotion);
    slot->ShowFeedback(engine::Feedback::Cue::None);
    m_dealtSlots.push_back(slot);
  }
}

void APCampaign::SetTimer() { ShowClock(timeCount); }

void APCampaign::ShowClock(float seconds) {
  if (txtTimer == nullptr) return;
  const auto minutes = static_cast<int>(std::floor(seconds / 60.0f));
  if (minutes < 0) return;
  const auto rest = static_cast<int>(std::floor(seconds - 60.0f * static_cast<float>(minutes)));
  char text[32];
  std::snprintf(text, sizeof text, "%02d : %02d", minutes, rest);
  txtTimer->text = text;
}

void APCampaign::ShowMoves() {
  if (txtMoves != nullptr) txtMoves->text = Game().hermes().GetString("RESULT_ATTEMPTS", std::to_string(sumAttempts));
}

void APCampaign::OnCardTouch(Card* slot) {
  if (!canFlip || slot == nullptr || slot->hasPaired) return;
  if (Game().actionPhase().gameType == GameType::DAILY_CHALLENGE_GAME) {
    // Only the taps the board takes: the service replays exactly these on the day's deal.
    const auto found = std::find(m_dealtSlots.begin(), m_dealtSlots.end(), slot);
    if (found != m_dealtSlots.end()) {
      Game().dailyChallenge().RecordTap(static_cast<int>(found - m_dealtSlots.begin()));
    }
  }
  if (firstCard == nullptr) {
    firstCard = slot;
    slot->ChangeSide(true);
  } else if (secondCard == nullptr) {
    // The first card touched again becomes the second as well, and the attempt fails.
    secondCard = slot;
    slot->ChangeSide(true);
    canFlip = false;
  }
}

void APCampaign::CheckIfMatch() {
  if (firstCard == nullptr || secondCard == nullptr) return;
  ++sumAttempts;
  ShowMoves();
  const bool matched = firstCard->pairNameCard == secondCard->nameCard;
  if (matched) {
    SetHasPaired(firstCard);
    SetHasPaired(secondCard);
    ++sumPairing;
  }
  ShowAttempt(matched);
  firstCard = nullptr;
  secondCard = nullptr;
  StartCoroutine(ResetFlipCards());
}

void APCampaign::ShowAttempt(bool matched) {
  const auto cue = matched ? engine::Feedback::Cue::Success : engine::Feedback::Cue::Miss;
  firstCard->ShowFeedback(cue);
  secondCard->ShowFeedback(cue);
  if (vastion::Calliope* audio = &Game().calliope()) audio->PlaySFX(matched ? SfxPairFound : SfxWrongPair);
}

void APCampaign::SetHasPaired(Card* slot) {
  // Card names are unique on a board, so the touched slot is the one to mark.
  if (slot != nullptr) slot->hasPaired = true;
}

engine::Task APCampaign::ResetFlipCards() {
  co_await engine::WaitSeconds{_timeDelayToFlip};
  for (Card* slot : m_dealtSlots) {
    if (slot->hasPaired) continue;
    slot->ChangeSide(false);
    slot->ShowFeedback(engine::Feedback::Cue::None);
  }
  canFlip = true;
}

void APCampaign::CheckCondition() {
  ActionPhaseManager& match = Game().actionPhase();
  const int pairs = match.selectedMission.LevelPair();
  switch (match.gameType) {
    case GameType::TUTORIAL_GAME:
      if (sumPairing != TutorialPairs) return;
      CompleteTutorial();
      if (IsResultShown()) return;
      match.resultMatchCampaign = ResultMatch::WIN;
      match.rewards = TutorialReward;
      ShowWin();
      return;
    case GameType::CAMPAIGN_GAME:
      // Tested first: the last pair found as the clock reaches zero is a loss.
      if (timeCount <= 0) {
        if (IsResultShown()) return;
        match.resultMatchCampaign = ResultMatch::LOSE;
        ShowLose();
      } else if (sumPairing == pairs) {
        if (IsResultShown()) return;
        match.resultMatchCampaign = ResultMatch::WIN;
        match.rewards = pairs * GoldPerPair;
        CampaignBestTimes::RecordWin(Game().hestia(), match.selectedMission, Stats().seconds);
        ShowWin();
      }
      return;
    case GameType::FREE_MODE_GAME:
      // Free mode pays nothing: the outcome stays NONE.
      if (sumPairing == pairs && !IsResultShown()) ShowWin();
      return;
    case GameType::EVENT_GAME_TLE:
      // The reward was set with the event before the match.
      if (sumPairing != pairs || IsResultShown()) return;
      match.resultMatchCampaign = ResultMatch::WIN;
      ShowWin();
      return;
    case GameType::DAILY_CHALLENGE_GAME:
      if (sumPairing != pairs || IsResultShown()) return;
      match.resultMatchCampaign = ResultMatch::WIN;
      match.rewards = 0;
      ShowWin();
      StartCoroutine(SubmitDaily());
      return;
    case GameType::EVENT_GAME_SEASONAL:
      if (sumPairing != SeasonalPairs() || IsResultShown()) return;
      match.rewards = SeasonalReward(static_cast<int>(std::floor(timeCount / 60.0f)));
      match.resultMatchCampaign = ResultMatch::WIN;
      ShowWin();
      return;
  }
}

bool APCampaign::IsResultShown() const { return Game().gaia().IsSpecificPopupOpen(KeyResult); }

void APCampaign::OnBackKey() {
  Gaia& gaia = Game().gaia();
  // Gaia's own back-key step has already run in this frame (see the header).
  if (!Game().engine().backKeyUp() || gaia.BackKeySpent() || gaia.IsAnyPopupOpen() ||
      gaia.IsPopupErrorAppear()) {
    return;
  }
  gaia.OpenPopup(KeyPause);
}

void APCampaign::SetQuitQuestion() {
  // Free mode pays nothing, so leaving costs the board itself, not a reward.
  if (Game().actionPhase().gameType != GameType::FREE_MODE_GAME) return;
  if (popupConfirmation != nullptr && popupConfirmation->txtConfirmation != nullptr) {
    popupConfirmation->txtConfirmation->text = Game().hermes().GetString("POPUP_CONFIRMATION_EXIT_FREE");
  }
}

int APCampaign::PairsToFind() const {
  switch (Game().actionPhase().gameType) {
    case GameType::TUTORIAL_GAME:
      return TutorialPairs;
    case GameType::EVENT_GAME_SEASONAL:
      return SeasonalPairs();
    default:
      return Game().actionPhase().selectedMission.LevelPair();
  }
}

MatchStats APCampaign::Stats() const {
  return MatchStats{sumPairing, PairsToFind(), sumAttempts, static_cast<int>(std::floor(PlayedSeconds()))};
}

float APCampaign::PlayedSeconds() const {
  // A match with a clock tells the time the player saw on it; a lost campaign match took its
  // whole limit.
  const ActionPhaseManager& match = Game().actionPhase();
  switch (match.gameType) {
    case GameType::CAMPAIGN_GAME: {
      const auto limit = static_cast<float>(vastion::TimeHelper::TimeConvertToInt(match.selectedMission.TimeComplete()));
      return limit - std::max(timeCount, 0.0f);
    }
    case GameType::EVENT_GAME_SEASONAL:
    case GameType::DAILY_CHALLENGE_GAME:
      return timeCount;
    default:
      return m_playSeconds;
  }
}

void APCampaign::ShowWin() {
  popupResult->ShowWin(Game().actionPhase().gameType, Stats());
  Game().gaia().OpenPopup(KeyResult);
}

engine::Task APCampaign::SubmitDaily() {
  DailyChallengeManager& daily = Game().dailyChallenge();
  // The time the clock showed, to the millisecond; the service checks it against the taps.
  const auto ms = static_cast<std::int32_t>(std::lround(static_cast<double>(timeCount) * 1000.0));
  const bool answered = co_await daily.SubmitResult(ms, sumAttempts);
  if (answered && daily.lastResult) popupResult->ShowDailyOutcome(daily.OutcomeLine(*daily.lastResult));
}

void APCampaign::ShowLose() {
  popupResult->ShowLose(Stats());
  Game().gaia().OpenPopup(KeyResult);
}

void APCampaign::CompleteTutorial() {
  vastion::Hestia& hestia = Game().hestia();
  // The condition holds in every frame after the last pair; the file is written once.
  if (hestia.dataPlayer.TutorialComplete()) return;
  hestia.dataPlayer.SetTutorialComplete(true);
  hestia.SaveDataPlayer();
}

int APCampaign::SeasonalPairs() const {
  // The loading screen deals a seasonal match with the events manager's levelPairSeasonal.
  return static_cast<int>(Game().actionPhase().GetCardsObject().size()) / 2;
}

std::vector<Card*>& APCampaign::SlotsInUse() { return IsSeasonal() ? cardsSeasonalEvt : cards; }

bool APCampaign::IsSeasonal() const {
  return Game().actionPhase().gameType == GameType::EVENT_GAME_SEASONAL;
}

void APCampaign::DescribeAll(engine::Description& out) const {
  out.emplace_back("sumPairing", std::to_string(sumPairing));
  out.emplace_back("sumAttempts", std::to_string(sumAttempts));
  out.emplace_back("canFlip", canFlip ? "true" : "false");
  char time[32];
  std::snprintf(time, sizeof time, "%.2f", static_cast<double>(timeCount));
  out.emplace_back("timeCount", time);
  std::snprintf(time, sizeof time, "%.2f", static_cast<double>(_timeDelayToFlip));
  out.emplace_back("timeDelayToFlip", time);
}

}  // namespace pairly
