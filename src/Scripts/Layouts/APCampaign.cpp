#include "Scripts/Layouts/APCampaign.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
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

deal::MatchKind KindOf(GameType type) {
  switch (type) {
    case GameType::TUTORIAL_GAME: return deal::MatchKind::Tutorial;
    case GameType::CAMPAIGN_GAME: return deal::MatchKind::Campaign;
    case GameType::FREE_MODE_GAME: return deal::MatchKind::FreeMode;
    case GameType::EVENT_GAME_TLE: return deal::MatchKind::GoldRush;
    case GameType::EVENT_GAME_SEASONAL: return deal::MatchKind::Seasonal;
    case GameType::DAILY_CHALLENGE_GAME: return deal::MatchKind::DailyChallenge;
  }
  return deal::MatchKind::FreeMode;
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
  _timeDelayToFlip = deal::Match::TurnBackWait(KindOf(Game().actionPhase().gameType), settings.MoreTimeToLook());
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
    // For i = 0 on the normal board this gives "panelCards/cards[0]".
    const std::string path = std::string(field) + "[" + std::to_string(i) + "]";
    engine::Element* slot = bind.Find(path);
    // A missing slot is skipped, so the list can be shorter than count and a position in it need
    // not equal the layout's index.
    if (slot == nullptr) continue;
    // A slot shows its card on its Image and takes presses on its Button; the Card holding
    // the data is the board's own and is put there now.
    bind.Get<engine::Image>(path);
    bind.Get<engine::Button>(path);
    // A Card already on the element is reused, so that an element never gets a second one from
    // here.
    Card* card = slot->GetComponent<Card>();
    slots.push_back(card != nullptr ? card : &slot->AddComponent<Card>());
  }
}

void APCampaign::Start() {
  AddSceneStack(true);
  Gaia& gaia = Game().gaia();
  m_backKey = gaia.PushBackKeyHandler([this] { return OnBackKey(); });
  gaia.AddPopup(KeyPause, popupPause);
  gaia.AddPopup(KeyTutorial, popupTutorial);
  gaia.AddPopup(KeyConfirmation, popupConfirmation);
  gaia.AddPopup(KeyResult, popupResult);
  m_match.emplace(NewMatch());
  SetQuitQuestion();

  const ActionPhaseManager& match = Game().actionPhase();
  if (txtTimer != nullptr) txtTimer->element()->SetActive(m_match->clock() != deal::Clock::None);
  SetTimer();
  if (txtMoves != nullptr) txtMoves->element()->SetActive(match.gameType != GameType::TUTORIAL_GAME);
  ShowMoves();

  if (btnPause != nullptr) btnPause->element()->SetActive(true);
  if (match.gameType == GameType::TUTORIAL_GAME) {
    if (btnPause != nullptr) btnPause->element()->SetActive(false);
    gaia.OpenPopup(KeyTutorial);
  }
}

deal::Match APCampaign::NewMatch() const {
  const ActionPhaseManager& match = Game().actionPhase();
  deal::MatchSetup setup;
  setup.kind = KindOf(match.gameType);
  // Partners by the cards' names, which are unique on a board; a card whose partner has no
  // slot has none the player can turn.
  std::map<std::string, int> positions;
  for (std::size_t i = 0; i < m_dealtSlots.size(); ++i) positions[m_dealtSlots[i]->nameCard] = static_cast<int>(i);
  for (const Card* slot : m_dealtSlots) {
    const auto partner = positions.find(slot->pairNameCard);
    setup.partners.push_back(partner == positions.end() ? -1 : partner->second);
  }
  const int dealt = static_cast<int>(match.GetCardsObject().size());
  setup.pairs = deal::Match::PairsToFind(setup.kind, match.selectedMission.LevelPair(), dealt);
  if (setup.kind == deal::MatchKind::Campaign) {
    setup.limitSeconds = static_cast<float>(vastion::TimeHelper::TimeConvertToInt(match.selectedMission.TimeComplete()));
  }
  setup.turnBackSeconds = _timeDelayToFlip;
  return deal::Match(std::move(setup));
}

deal::Cover APCampaign::CoverNow() const {
  const Gaia& gaia = Game().gaia();
  if (gaia.IsSpecificPopupOpen(KeyPause)) return deal::Cover::PauseMenu;
  return gaia.IsAnyPopupOpen() ? deal::Cover::Popup : deal::Cover::None;
}

void APCampaign::Update() {
  if (!m_match) return;
  const auto dt = static_cast<float>(Game().engine().deltaTime());
  const deal::MatchStep step = m_match->Step(dt, CoverNow());
  if (step.turnedBack) TurnBack();
  if (step.attempt != deal::Attempt::None) ShowAttempt(step);
  SetTimer();
  if (step.ended) OnEnd();
}

void APCampaign::ApplyDataCards() {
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

void APCampaign::SetTimer() {
  if (m_match && m_match->clock() != deal::Clock::None) ShowClock(m_match->ShownSeconds());
}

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
  if (txtMoves != nullptr) txtMoves->text = Game().hermes().GetString("RESULT_ATTEMPTS", std::to_string(SumAttempts()));
}

void APCampaign::OnCardTouch(Card* slot) {
  if (!m_match) return;
  const auto found = std::find(m_dealtSlots.begin(), m_dealtSlots.end(), slot);
  if (found == m_dealtSlots.end()) return;
  const int position = static_cast<int>(found - m_dealtSlots.begin());
  if (m_match->Tap(position) == deal::Turn::Ignored) return;
  if (m_match->kind() == deal::MatchKind::DailyChallenge) {
    // Only the taps the board takes: the service replays exactly these on the day's deal.
    Game().dailyChallenge().RecordTap(position);
  }
  slot->ChangeSide(true);
}

void APCampaign::ShowAttempt(const deal::MatchStep& step) {
  ShowMoves();
  const bool matched = step.attempt == deal::Attempt::Matched;
  const auto cue = matched ? engine::Feedback::Cue::Success : engine::Feedback::Cue::Miss;
  for (const int position : {step.first, step.second}) {
    Card& slot = *m_dealtSlots[static_cast<std::size_t>(position)];
    // Kept on the slot as well, for what inspects the board.
    if (matched) slot.hasPaired = true;
    slot.ShowFeedback(cue);
  }
  Game().calliope().PlaySFX(matched ? SfxPairFound : SfxWrongPair);
}

void APCampaign::TurnBack() {
  for (Card* slot : m_dealtSlots) {
    if (slot->hasPaired) continue;
    slot->ChangeSide(false);
    slot->ShowFeedback(engine::Feedback::Cue::None);
  }
}

void APCampaign::OnEnd() {
  ActionPhaseManager& match = Game().actionPhase();
  const bool won = m_match->outcome() == deal::Outcome::Won;
  if (match.gameType == GameType::TUTORIAL_GAME) CompleteTutorial();
  // Free mode pays nothing: its outcome stays NONE, and the loading screen only saves.
  if (match.gameType != GameType::FREE_MODE_GAME) {
    match.resultMatchCampaign = won ? ResultMatch::WIN : ResultMatch::LOSE;
    // A gold rush keeps the reward its event set before the match.
    if (const std::optional<std::int32_t> reward = m_match->Reward(); won && reward) match.rewards = *reward;
  }
  if (won && match.gameType == GameType::CAMPAIGN_GAME) CampaignBestTimes::RecordWin(Game().hestia(), match.selectedMission, Stats().seconds);
  if (!won) {
    ShowLose();
    return;
  }
  ShowWin();
  if (match.gameType == GameType::DAILY_CHALLENGE_GAME) StartCoroutine(SubmitDaily());
}

bool APCampaign::OnBackKey() {
  Gaia& gaia = Game().gaia();
  // Reached when no popup took the key. The board is never left by it: a match ends through
  // its result or the pause menu's quit.
  if (!gaia.IsAnyPopupOpen()) gaia.OpenPopup(KeyPause);
  return true;
}

void APCampaign::SetQuitQuestion() {
  // Free mode pays nothing, so leaving costs the board itself, not a reward.
  if (Game().actionPhase().gameType != GameType::FREE_MODE_GAME) return;
  if (popupConfirmation != nullptr && popupConfirmation->txtConfirmation != nullptr) {
    popupConfirmation->txtConfirmation->text = Game().hermes().GetString("POPUP_CONFIRMATION_EXIT_FREE");
  }
}

MatchStats APCampaign::Stats() const {
  return MatchStats{SumPairing(), m_match ? m_match->PairsToFind() : 0, SumAttempts(),
                    static_cast<int>(std::floor(PlayedSeconds()))};
}

int APCampaign::SumPairing() const { return m_match ? m_match->PairsFound() : 0; }

int APCampaign::SumAttempts() const { return m_match ? m_match->Attempts() : 0; }

float APCampaign::PlayedSeconds() const { return m_match ? m_match->PlayedSeconds() : 0.0f; }

bool APCampaign::CanFlip() const { return m_match && m_match->CanFlip(); }

float APCampaign::TimeCount() const { return m_match ? m_match->ClockSeconds() : 0.0f; }

void APCampaign::ShowWin() {
  popupResult->ShowWin(Game().actionPhase().gameType, Stats());
  Game().gaia().OpenPopup(KeyResult);
}

engine::Task APCampaign::SubmitDaily() {
  DailyChallengeManager& daily = Game().dailyChallenge();
  // The time the clock showed, to the millisecond; the service checks it against the taps.
  const auto ms = static_cast<std::int32_t>(std::lround(static_cast<double>(TimeCount()) * 1000.0));
  const bool answered = co_await daily.SubmitResult(ms, SumAttempts());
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

// Chosen anew at each call from the match kind, which must not change while the board exists: the
// visible panel was fixed in SetUpBoard.
std::vector<Card*>& APCampaign::SlotsInUse() { return IsSeasonal() ? cardsSeasonalEvt : cards; }

bool APCampaign::IsSeasonal() const {
  return Game().actionPhase().gameType == GameType::EVENT_GAME_SEASONAL;
}

void APCampaign::DescribeAll(engine::Description& out) const {
  out.emplace_back("sumPairing", std::to_string(SumPairing()));
  out.emplace_back("sumAttempts", std::to_string(SumAttempts()));
  out.emplace_back("canFlip", CanFlip() ? "true" : "false");
  char time[32];
  std::snprintf(time, sizeof time, "%.2f", static_cast<double>(TimeCount()));
  out.emplace_back("timeCount", time);
  std::snprintf(time, sizeof time, "%.2f", static_cast<double>(_timeDelayToFlip));
  out.emplace_back("timeDelayToFlip", time);
}

}  // namespace pairly
