// Whole paths through the game in offline mode, played as a player plays them: through the
// real screens, popups and managers, tapping what is on the screen.
#include <gmock/gmock.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "Engine/App/Application.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Feedback.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/Slider.h"
#include "Engine/Ui/Text.h"
#include "Scripts/Base/Card.h"
#include "Support/GameFixture.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Hestia/Hestia.h"

namespace pairly {
namespace {

using ::testing::ElementsAre;

class OfflinePlayTest : public testsupport::GameFixture {
 protected:
  // A clean device played offline, as `pairly --offline` plays it.
  void LaunchOffline() {
    context->hestia().PlayOfflineThisRun();
    Launch();
  }
  // The next run on this device, offline again (`pairly --offline` once more).
  void RelaunchOffline() {
    driver.reset();
    StartEngine();
    LaunchOffline();
  }

  // The card slots a player can see on the board.
  std::vector<Card*> VisibleCards() {
    std::vector<Card*> cards;
    engine->world().ForEachElement([&](engine::Element& element) {
      auto* card = element.GetComponent<Card>();
      if (card != nullptr && element.activeInHierarchy()) cards.push_back(card);
    });
    return cards;
  }

  Card* Partner(const std::vector<Card*>& cards, const Card& card) {
    for (Card* other : cards) {
      if (other->nameCard == card.pairNameCard) return other;
    }
    return nullptr;
  }

  // Turns every pair over, one pair per attempt, as someone who knows the deal would.
  void WinTheBoard() {
    const auto cards = VisibleCards();
    ASSERT_FALSE(cards.empty());
    for (Card* card : cards) {
      if (card->hasPaired) continue;
      Card* partner = Partner(cards, *card);
      ASSERT_NE(partner, nullptr) << card->nameCard;
      Play("tap " + card->element()->Path() + "\ntap " + partner->element()->Path());
      Play("advance 0.5");
    }
  }

  std::string Text(const char* path) {
    engine::Element* element = engine->world().Find(path);
    auto* text = element ? element->GetComponentInChildren<engine::Text>() : nullptr;
    return text ? text->text : "<none>";
  }
  bool Shown(const char* path) {
    engine::Element* element = engine->world().Find(path);
    return element != nullptr && element->activeInHierarchy();
  }
  std::string Localized(const char* key) { return context->hermes().GetString(key); }

  // No band of the panel higher than a row's gap stays empty between the shown rows of `rows`
  // (or between them and the panel's edges), as where a reward would have been.
  void ExpectNoEmptyBand(const char* rows, const char* panel) {
    constexpr float Gap = 60;
    std::vector<std::pair<float, float>> spans;  // top, bottom
    for (const auto& row : engine->world().Find(rows)->children()) {
      if (!row->activeSelf()) continue;
      std::vector<engine::Rect> parts;  // a row of buttons: the buttons themselves
      for (const auto& part : row->children()) {
        if (part->activeSelf()) parts.push_back(part->WorldRect());
      }
      if (parts.empty()) parts.push_back(row->WorldRect());
      float top = parts.front().yMax(), bottom = parts.front().yMin;
      for (const engine::Rect& part : parts) top = std::max(top, part.yMax()), bottom = std::min(bottom, part.yMin);
      spans.emplace_back(top, bottom);
    }
    std::sort(spans.begin(), spans.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    ASSERT_FALSE(spans.empty());
    const engine::Rect frame = engine->world().Find(panel)->WorldRect();
    EXPECT_LE(frame.yMax() - spans.front().first, Gap);
    for (std::size_t i = 1; i < spans.size(); ++i) EXPECT_LE(spans[i - 1].second - spans[i].first, Gap) << i;
    EXPECT_LE(spans.back().second - frame.yMin, Gap);
  }

  void AgreeAndWinTheTutorial() {
    Play("wait-popup POPUP_AGREEMENT\ntap btnAgree\nwait-screen APCampaign");
    if (IsPopupOpen("POPUP_TUTORIAL")) Play("tap popupTutorial/btnPlay");
    WinTheBoard();
    Play("wait-popup POPUP_RESULT\ntap btnOKWin\nwait-screen Home");
  }

  void StartFreeMatch(const char* size) {
    Play(std::string("tap btnFreePlay\nwait-screen Freeplay\ntap ") + size + "\ntap btnPlay\nwait-screen APCampaign");
  }
};

TEST_F(OfflinePlayTest, FirstStartGoesThroughTheAgreementAndTheTutorialToHome) {
  LaunchOffline();
  Play("wait-popup POPUP_AGREEMENT\nback");
  EXPECT_TRUE(IsPopupOpen("POPUP_AGREEMENT"));  // the back key does not close it
  Play("tap btnAgree\nwait-screen APCampaign");
  EXPECT_TRUE(Exists("uafc.cfg"));
  EXPECT_EQ(VisibleCards().size(), 4u);
  if (IsPopupOpen("POPUP_TUTORIAL")) Play("tap popupTutorial/btnPlay");
  WinTheBoard();
  Play("wait-popup POPUP_RESULT");
  EXPECT_EQ(Text("objWin/txtTitle"), Localized("POPUP_AP_WIN"));
  Play("tap btnOKWin\nwait-screen Home");
  EXPECT_TRUE(context->hestia().dataPlayer.TutorialComplete());

  RelaunchOffline();  // the tutorial is not played again
  Play("wait-screen Home");
}

struct SizeCase {
  const char* toggle;
  std::size_t cards;
};

class OfflineFreeModeTest : public OfflinePlayTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(OfflineFreeModeTest, EachSizeDealsItsCardsCountsAndAWinShowsTheTitleWithoutAmountOrGap) {
  LaunchOffline();
  AgreeAndWinTheTutorial();
  StartFreeMatch(GetParam().toggle);
  EXPECT_EQ(VisibleCards().size(), GetParam().cards);
  // No limit, but the time played and the attempts show while playing.
  EXPECT_TRUE(Shown("txtTimer"));
  EXPECT_TRUE(Shown("txtMoves"));
  Play("advance 3");
  EXPECT_EQ(Text("txtTimer"), "00 : 03");
  WinTheBoard();
  EXPECT_EQ(Text("txtMoves"), context->hermes().GetString("RESULT_ATTEMPTS", std::to_string(GetParam().cards / 2)));
  Play("wait-popup POPUP_RESULT");
  EXPECT_EQ(Text("objWin/txtTitle"), Localized("POPUP_AP_WIN"));
  EXPECT_FALSE(Shown("txtReward"));
  EXPECT_FALSE(Shown("txtValue"));
  ExpectNoEmptyBand("objWin", "popupResult/panel");
  // Retry is free here: a new board of the same size, at once.
  EXPECT_TRUE(Shown("btnRetryWin"));
  EXPECT_FALSE(Shown("btnRetryWin/cost"));
  Play("tap btnRetryWin\nwait-screen APCampaign");
  EXPECT_EQ(VisibleCards().size(), GetParam().cards);
  EXPECT_EQ(Text("txtMoves"), context->hermes().GetString("RESULT_ATTEMPTS", "0"));
  WinTheBoard();
  Play("wait-popup POPUP_RESULT\ntap btnOKWin\nwait-screen Freeplay");
  Play("back\nwait-screen Home");
}

INSTANTIATE_TEST_SUITE_P(Sizes, OfflineFreeModeTest,
                         ::testing::Values(SizeCase{"rbEasy", 10}, SizeCase{"rbMedium", 20}, SizeCase{"rbHard", 40}),
                         [](const ::testing::TestParamInfo<SizeCase>& param) { return std::string(param.param.toggle); });

TEST_F(OfflinePlayTest, PauseMenuVolumesPersistAndExitReturnsToFreeMode) {
  LaunchOffline();
  AgreeAndWinTheTutorial();
  StartFreeMatch("rbEasy");
  if (IsPopupOpen("POPUP_TUTORIAL")) Play("tap popupTutorial/btnPlay");
  Play("tap btnPause\nwait-popup POPUP_IGM\nslide sliderVolMusic 0.25\nslide sliderVolSfx 0.5");
  EXPECT_FLOAT_EQ(context->hestia().dataSettings.VolumeMusic(), 0.25f);
  Play("tap btnExit\nwait-popup POPUP_CONFIRMATION\ntap btnYesExit\nwait-screen Freeplay");

  RelaunchOffline();
  Play("wait-screen Home");
  const auto& settings = context->hestia().dataSettings;
  EXPECT_FLOAT_EQ(settings.VolumeMusic(), 0.25f);
  EXPECT_FLOAT_EQ(settings.VolumeSFX(), 0.5f);
}

TEST_F(OfflinePlayTest, BackKeyOnHomeAsksToQuitAndOnTheBoardOpensThePauseMenu) {
  LaunchOffline();
  AgreeAndWinTheTutorial();
  // The root of the game: back asks first, and a second back (or No) keeps playing.
  Play("back\nframes 2");
  EXPECT_EQ(engine->activeScene(), "Home");
  EXPECT_TRUE(IsPopupOpen("POPUP_CONFIRMATION"));
  EXPECT_EQ(Text("popupQuit/txtConfirmation"), Localized("POPUP_CONFIRMATION_QUIT_GAME"));
  Play("back\nframes 2");
  EXPECT_FALSE(IsPopupOpen("POPUP_CONFIRMATION"));
  Play("back\nframes 2\ntap popupQuit/btnNoExit\nframes 2");
  EXPECT_FALSE(IsPopupOpen("POPUP_CONFIRMATION"));
  EXPECT_FALSE(engine::Application::isQuitting());
  StartFreeMatch("rbMedium");
  if (IsPopupOpen("POPUP_TUTORIAL")) Play("tap popupTutorial/btnPlay");
  Play("back\nframes 2");
  EXPECT_TRUE(IsPopupOpen("POPUP_IGM"));
  EXPECT_EQ(engine->activeScene(), "APCampaign");
  Play("tap btnResume\nframes 2");
  EXPECT_FALSE(IsPopupOpen("POPUP_IGM"));
  // After the match the player goes back to free mode, then Home, never to the old boards.
  Play("tap btnPause\ntap btnExit\ntap btnYesExit\nwait-screen Freeplay\nback\nwait-screen Home\nframes 2");
  Play("tap btnFreePlay\nwait-screen Freeplay\nback\nwait-screen Home");
}

TEST_F(OfflinePlayTest, YesToTheQuestionOnHomeQuitsTheGame) {
  LaunchOffline();
  AgreeAndWinTheTutorial();
  Play("back\nframes 2\ntap popupQuit/btnYesExit\nframes 2");
  EXPECT_TRUE(engine::Application::isQuitting());
}

TEST_F(OfflinePlayTest, OfflineHomeLocksWhatNeedsTheBackend) {
  LaunchOffline();
  AgreeAndWinTheTutorial();
  for (const char* path : {"btnCampaign", "btnEvents", "btnProfile", "btnShop", "btnDailyRewards"}) {
    auto* button = engine->world().Find(path)->GetComponent<engine::Button>();
    EXPECT_FALSE(button->interactable) << path;
    Play(std::string("tap ") + path + "\nframes 2");  // a disabled button takes the press and does nothing
    EXPECT_EQ(engine->activeScene(), "Home") << path;
  }
  EXPECT_TRUE(engine->world().Find("btnFreePlay")->GetComponent<engine::Button>()->interactable);
  EXPECT_TRUE(Shown("txtInfoOffline"));
}

// `--offline` is this run's: the saved setting stays online, and the next start plays online.
TEST_F(OfflinePlayTest, TheOfflineStartHoldsForThisRunOnly) {
  LaunchOffline();
  AgreeAndWinTheTutorial();
  EXPECT_TRUE(Shown("txtInfoOffline"));
  Relaunch();
  auto& hestia = context->hestia();
  EXPECT_FALSE(hestia.dataSettings.OfflineMode());
  EXPECT_FALSE(hestia.IsOffline());
}

// The three board choices of the options screen, switched on there, hold for the next board at
// once and for the next start: faces that differ by shape, turns without motion, and in free
// mode a wrong pair that stays up 1.2 s.
TEST_F(OfflinePlayTest, TheBoardChoicesOfTheOptionsScreenHoldForTheNextBoard) {
  LaunchOffline();
  AgreeAndWinTheTutorial();
  Play("tap btnSettings\nwait-screen Settings");
  Play("tap toggleMoreTime\ntap toggleReduceMotion\ntap toggleColourBlind\nback\nwait-screen Home");
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run == 0 ? "at once" : "after a start again");
    StartFreeMatch("rbEasy");
    const auto cards = VisibleCards();
    ASSERT_FALSE(cards.empty());
    for (Card* card : cards) {
      EXPECT_EQ(card->frontCard.rfind("cards_cb/", 0), 0u) << card->frontCard;
      EXPECT_TRUE(card->element()->GetComponent<engine::Feedback>()->reduceMotion) << card->nameCard;
    }
    Card* first = cards[0];
    Card* stranger = nullptr;
    for (Card* card : cards) {
      if (card != first && card->nameCard != first->pairNameCard) stranger = card;
    }
    ASSERT_NE(stranger, nullptr);
    auto faceShown = [first] { return first->element()->GetComponent<engine::Image>()->path == first->frontCard; };
    Play("tap " + first->element()->Path() + "\ntap " + stranger->element()->Path() + "\nadvance 1.0");
    EXPECT_TRUE(faceShown()) << "turned back before the longer look";
    Play("advance 0.3");
    EXPECT_FALSE(faceShown());
    RelaunchOffline();
    Play("wait-screen Home");
  }
}

}  // namespace
}  // namespace pairly
