#include "Vastion/Gaia/Gaia.h"

#include <map>
#include <stdexcept>

#include "Engine/Ui/Button.h"
#include "Engine/Ui/Text.h"
#include "Support/FrameworkFixture.h"
#include "Vastion/Gaia/Base/PopupError.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Pandora/Pandora.h"

namespace vastion {
namespace {

using engine::Element;

// A popup that counts what navigation asks of it.
class CountingPopup : public PopupBase {
 public:
  int opened = 0;
  int closed = 0;
  // Neither override shows or hides the element, so where a test finds activeSelf changed, the
  // change came from Gaia and not from the popup.
  void OpenPopup() override { ++opened; }
  void ClosePopup() override { ++closed; }
};

// A screen that pushes itself when it shows, as every menu screen does, and registers its
// popups under the keys it is given.
class StackScreen : public LayoutBase {
 public:
  bool pushes = true;
  bool canBack = true;
  std::vector<std::string> popupKeys;
  void Start() override {
    auto& gaia = Framework().gaia();
    for (const auto& key : popupKeys) gaia.AddPopup(key, element()->FindChild(key)->GetComponent<CountingPopup>());
    if (pushes) AddSceneStack(canBack);
  }
};

// What one registered screen does when it starts: whether it joins the stack, whether its entry
// allows back, and which popup keys it registers.
struct ScreenSpec {
  bool pushes;
  bool canBack;
  std::vector<std::string> popups;
};

class GaiaTest : public testsupport::FrameworkFixture {
 protected:
  void SetUp() override {
    FrameworkFixture::SetUp();
    const std::map<std::string, ScreenSpec> screens{
        {"FirstLoading", {false, false, {}}}, {"Loading", {false, false, {}}},
        {"Home", {true, false, {"POPUP_RATE"}}}, {"Campaign", {true, true, {"POPUP_START_MISSION", "POPUP_NEC"}}},
        {"APCampaign", {true, true, {"POPUP_IGM"}}}, {"Shop", {true, true, {"POPUP_NEC"}}},
    };
    for (const auto& [name, spec] : screens) {
      engine->screens().Register(name, [this, name = name, spec = spec] {
        auto root = std::make_unique<Element>(name);
        for (const auto& key : spec.popups) root->AddChild(key).AddComponent<CountingPopup>();
        auto& screen = root->AddComponent<StackScreen>();
        screen.BindContext(*framework);  // before it wakes, as the game's registry hands it
        screen.pushes = spec.pushes;
        screen.canBack = spec.canBack;
        screen.popupKeys = spec.popups;
        return root;
      });
    }
    gaia = &framework->gaia();
    gaia->Init();
    gaia->SetLayoutsException({"FirstLoading", "Loading", "APCampaign"});
  }

  void Go(const std::string& screen) {
    gaia->GoToScene(screen);
    Frames(2);  // loaded at the end of one frame, shown (Start) in the next
  }
  // Going back may load a screen, so it needs the same two frames as Go.
  void Back() {
    engine->PressBackKey();
    Frames(2);
  }
  // Names from the bottom of the stack to the top; the last one belongs to the screen pushed most
  // recently.
  std::vector<std::string> StackNames() const {
    std::vector<std::string> names;
    for (const auto& entry : gaia->layoutStack) names.push_back(entry.nameLayout);
    return names;
  }
  // Searches the whole world by element name, so after a screen change the same key gives the
  // popup of the new screen. The popup must exist, as the result of Find is used unchecked.
  CountingPopup* Popup(const std::string& key) {
    return engine->world().Find(key)->GetComponent<CountingPopup>();
  }

  Gaia* gaia = nullptr;
};

TEST_F(GaiaTest, SingletonIsOneElementThatSurvivesScreenChanges) {
  Element* element = gaia->element();
  EXPECT_EQ(element->name(), "Gaia (Singleton)");
  EXPECT_TRUE(element->dontDestroyOnLoad());
  Go("Home");
  Go("Campaign");
  EXPECT_EQ(&framework->gaia(), gaia);
  EXPECT_EQ(engine->world().FindAll("Gaia (Singleton)").size(), 1u);
}

// Stacks as the game builds them, and what one back step gives.
struct PopCase {
  const char* name;
  std::vector<std::pair<std::string, bool>> stack;  // bottom first: screen, isCanBack
  // Empty when there is no screen to go back to.
  std::string expected;
  std::vector<std::string> left;
};

// Works on the bare stack without loading a screen, so nothing pushes itself and the result is
// that of PopLayoutStack alone.
class PopLayoutStackTest : public GaiaTest, public ::testing::WithParamInterface<PopCase> {};

TEST_P(PopLayoutStackTest, GivesTheScreenBelowWhenBackIsAllowed) {
  for (const auto& [name, canBack] : GetParam().stack) gaia->layoutStack.push_back({name, canBack});
  EXPECT_EQ(gaia->PopLayoutStack(), GetParam().expected);
  EXPECT_EQ(StackNames(), GetParam().left);
}

// With two or more entries the top one is removed. If it allowed back, the entry below is removed
// too and returned, because that screen pushes itself again when it starts: Home, Campaign gives
// "Home" and leaves nothing. If it refused, the result is empty and only its own entry is lost. A
// single entry is left alone.
INSTANTIATE_TEST_SUITE_P(
    Stacks, PopLayoutStackTest,
    ::testing::Values(
        PopCase{"HomeThenCampaign", {{"Home", false}, {"Campaign", true}}, "Home", {}},
        PopCase{"OneEntryStays", {{"Home", false}}, "", {"Home"}},
        PopCase{"EmptyStack", {}, "", {}},
        PopCase{"EndOfCampaignMatch", {{"Home", false}, {"Campaign", true}, {"APCampaign", true}}, "Campaign", {"Home"}},
        PopCase{"HomeRefusesAndLosesItsEntry", {{"APCampaign", true}, {"Home", false}}, "", {"APCampaign"}}),
    [](const ::testing::TestParamInfo<PopCase>& param) { return std::string(param.param.name); });

TEST_F(GaiaTest, BackAfterTutorialWalksTheStackAsPlayersSeeIt) {
  // Placed by hand below the others, so that Home is not the bottom entry. With Home at the
  // bottom, the second step back would find one entry and change nothing.
  gaia->layoutStack.push_back({"APCampaign", true});
  Go("Home");
  Go("Campaign");
  ASSERT_EQ(StackNames(), (std::vector<std::string>{"APCampaign", "Home", "Campaign"}));
  // The pop takes Campaign and Home off, leaving APCampaign; then Home starts and pushes itself,
  // which gives the two names expected below.
  Back();
  EXPECT_EQ(engine->activeScene(), "Home");
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"APCampaign", "Home"}));
  Back();  // Home does not allow back: its entry goes, the screen stays
  EXPECT_EQ(engine->activeScene(), "Home");
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"APCampaign"}));
  Back();  // one entry left: nothing happens
  EXPECT_EQ(engine->activeScene(), "Home");
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"APCampaign"}));
}

TEST_F(GaiaTest, BackClosesAClosablePopupAndStays) {
  Go("Home");
  Go("Campaign");
  gaia->OpenPopup("POPUP_NEC");
  ASSERT_TRUE(Popup("POPUP_NEC")->element()->activeSelf());
  // One press does one thing: it closes the popup, and the screen changes only on a later press.
  Back();
  EXPECT_EQ(engine->activeScene(), "Campaign");
  EXPECT_FALSE(Popup("POPUP_NEC")->element()->activeSelf());
  EXPECT_EQ(Popup("POPUP_NEC")->closed, 1);
  EXPECT_FALSE(gaia->IsAnyPopupOpen());
  EXPECT_EQ(gaia->currentPopupID, "");
}

// A popup opened over another takes the key from it: one press closes the one on top only.
TEST_F(GaiaTest, BackClosesThePopupOpenedOverAnotherAndOnlyThatOne) {
  Go("Home");
  Go("Campaign");
  gaia->OpenPopup("POPUP_NEC");
  gaia->OpenPopup("POPUP_START_MISSION");
  Back();
  EXPECT_EQ(Popup("POPUP_START_MISSION")->closed, 1);
  EXPECT_FALSE(Popup("POPUP_START_MISSION")->element()->activeSelf());
  EXPECT_EQ(Popup("POPUP_NEC")->closed, 0);
  EXPECT_EQ(engine->activeScene(), "Campaign");
}

// A screen's own handler answers the key under its popups, in place of going back, for as long
// as its token is held.
TEST_F(GaiaTest, AScreensHandlerAnswersUnderItsPopupsAndInPlaceOfGoingBack) {
  Go("Home");
  Go("Campaign");
  int asked = 0;
  auto token = gaia->PushBackKeyHandler([&] {
    ++asked;
    return true;
  });
  gaia->OpenPopup("POPUP_NEC");
  Back();
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(gaia->IsAnyPopupOpen());
  Back();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(engine->activeScene(), "Campaign");
  token.Reset();
  Back();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(engine->activeScene(), "Home");
}

TEST_F(GaiaTest, BackIgnoresAPopupThatMayNotCloseAndNavigates) {
  Go("Home");
  Go("Campaign");
  gaia->OpenPopup("POPUP_NEC");
  // The popup stays open but may not close, so the key falls through to navigation instead of
  // being swallowed.
  Popup("POPUP_NEC")->isCanClose = false;
  Back();
  EXPECT_EQ(engine->activeScene(), "Home");
}

TEST_F(GaiaTest, BackDoesNothingUnderTheErrorPopup) {
  Go("Home");
  Go("Campaign");
  Element& errorPopup = engine->world().roots().back()->AddChild("popupError");
  errorPopup.AddComponent<PopupError>();
  gaia->SetupPopupError(&errorPopup, [] {});
  // Setup leaves the popup hidden, so it has to be shown before it can hold back the key.
  gaia->ShowPopupError();
  Back();
  EXPECT_EQ(engine->activeScene(), "Campaign");
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"Home", "Campaign"}));
}

TEST_F(GaiaTest, BackDoesNothingOnAScreenOfTheExceptionList) {
  Go("Home");
  engine->LoadScene("APCampaign");  // reached in the background: currentLayout stays "Loading"
  // Both this name and the active scene are on the exception list given in SetUp.
  gaia->currentLayout = "Loading";
  Frames(2);
  // Taken after the frames above, since APCampaign pushes itself on Start and would otherwise look
  // like a change made by Back.
  const auto before = StackNames();
  Back();
  EXPECT_EQ(engine->activeScene(), "APCampaign");
  EXPECT_EQ(StackNames(), before);
}

TEST_F(GaiaTest, OpenPopupWithNoRegisteredPopupsDoesNothingAtAll) {
  Go("FirstLoading");
  // FirstLoading registers no popup, so the table is empty. The key set by hand acts as a marker:
  // it would change if OpenPopup went on past that check.
  gaia->currentPopupID = "POPUP_RATE";
  gaia->OpenPopup("POPUP_NEC");
  EXPECT_EQ(gaia->currentPopupID, "POPUP_RATE");
  EXPECT_TRUE(sound->events().empty());
}

TEST_F(GaiaTest, OpeningAnUnknownKeyForgetsTheCurrentPopupWithoutClosingIt) {
  Go("Home");
  Go("Campaign");
  gaia->OpenPopup("POPUP_NEC");
  gaia->OpenPopup("NO_SUCH_POPUP");
  // An unknown key drops the current popup, yet the old key stays in currentPopupID and the old
  // popup stays on screen, its ClosePopup not called.
  EXPECT_FALSE(gaia->IsAnyPopupOpen());
  EXPECT_EQ(gaia->currentPopupID, "POPUP_NEC");
  EXPECT_TRUE(Popup("POPUP_NEC")->element()->activeSelf());
  EXPECT_EQ(Popup("POPUP_NEC")->closed, 0);
}

TEST_F(GaiaTest, OpeningASecondPopupLeavesTheFirstShown) {
  Go("Home");
  Go("Campaign");
  gaia->OpenPopup("POPUP_NEC");
  gaia->OpenPopup("POPUP_START_MISSION");
  EXPECT_TRUE(Popup("POPUP_NEC")->element()->activeSelf());
  // Gaia tracks one current popup, the latest, and opening another does not close the one before
  // it.
  EXPECT_EQ(gaia->currentPopup.get(), Popup("POPUP_START_MISSION"));
}

TEST_F(GaiaTest, APopupLeftOpenIsForgottenWithItsScreenAndAskingAboutItOpensNothing) {
  Go("Home");
  Go("Campaign");
  gaia->OpenPopup("POPUP_NEC");
  ASSERT_TRUE(gaia->IsSpecificPopupOpen("POPUP_NEC"));
  gaia->OnButtonChangeScene("Shop");  // a screen with a popup under the same key
  Frames(2);
  EXPECT_FALSE(gaia->IsAnyPopupOpen());
  EXPECT_EQ(gaia->currentPopupID, "");
  EXPECT_FALSE(gaia->IsSpecificPopupOpen("POPUP_NEC"));
  EXPECT_FALSE(Popup("POPUP_NEC")->element()->activeSelf());
  // Find now gives Shop's popup, so the zero shows that asking about the old key did not open its
  // namesake on the new screen.
  EXPECT_EQ(Popup("POPUP_NEC")->opened, 0);
}

TEST_F(GaiaTest, AScreenReachedInTheBackgroundAlsoForgetsTheCurrentPopupButKeepsTheTable) {
  Go("Home");
  Go("Campaign");
  gaia->OpenPopup("POPUP_NEC");
  gaia->currentLayout = "Loading";
  // Loading through the engine skips GoToScene, which is what clears the popup table. Campaign's
  // keys therefore remain and APCampaign's are added to them, while the current popup is still
  // forgotten.
  auto load = engine->LoadSceneAsync("APCampaign");
  Frames(3);
  ASSERT_TRUE(load->isDone);
  EXPECT_FALSE(gaia->IsAnyPopupOpen());
  EXPECT_EQ(gaia->currentPopupID, "");
  EXPECT_EQ(gaia->currentLayout, "Loading");
  EXPECT_TRUE(gaia->mapPopup.contains("POPUP_START_MISSION"));  // the table stays for screens reached this way
  EXPECT_TRUE(gaia->mapPopup.contains("POPUP_IGM"));
}

// Screens this build cannot load: asked for, they leave the player where they were.
class GaiaRefusedSceneTest : public GaiaTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(GaiaRefusedSceneTest, LeavesTheScreenThePopupsAndTheStackAsTheyWereAndLogsAnError) {
  // Registered, but its factory throws. The other parameter, NoSuchScreen, has no factory at all,
  // so the two cover both ways in which a load can be refused.
  engine->screens().Register("Unbuildable", []() -> std::unique_ptr<Element> {
    throw std::runtime_error("layout file not found: layouts/Unbuildable.json");
  });
  std::vector<std::string> errors;
  engine->onError.AddListener([&errors](const std::string& line) { errors.push_back(line); });
  Go("Home");
  Go("Campaign");
  gaia->OpenPopup("POPUP_NEC");
  // Taken with a popup open, so that the refused request can be shown to leave the stack, the
  // table and the current popup untouched.
  const auto stack = StackNames();
  const std::size_t popups = gaia->mapPopup.size();

  gaia->OnButtonChangeScene(GetParam());
  Frames(2);
  EXPECT_EQ(engine->activeScene(), "Campaign");
  EXPECT_EQ(gaia->currentLayout, "Campaign");
  EXPECT_EQ(StackNames(), stack);
  EXPECT_EQ(gaia->mapPopup.size(), popups);
  EXPECT_TRUE(gaia->IsSpecificPopupOpen("POPUP_NEC"));
  // One request gives exactly one error line, and that line must name the screen. The assertion
  // also keeps front() from being called on an empty list.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors.front().find(GetParam()), std::string::npos) << errors.front();

  // Still fully usable: the popups open and close, the back key leads home.
  Back();
  EXPECT_FALSE(gaia->IsAnyPopupOpen());
  gaia->OpenPopup("POPUP_START_MISSION");
  EXPECT_TRUE(Popup("POPUP_START_MISSION")->element()->activeSelf());
  // Closed first, because otherwise the next back press would close this popup instead of leading
  // to Home.
  gaia->ClosePopup();
  Back();
  EXPECT_EQ(engine->activeScene(), "Home");
}

INSTANTIATE_TEST_SUITE_P(Scenes, GaiaRefusedSceneTest, ::testing::Values("NoSuchScreen", "Unbuildable"));

TEST_F(GaiaTest, ASceneButtonLeadsToItsScreenOrIsSwitchedOffWhileTheBuildLacksIt) {
  Go("Home");
  Element& panel = engine->world().Find("Home")->AddChild("panel");
  auto& toCampaign = panel.AddChild("toCampaign").AddComponent<engine::Button>();
  auto& toNowhere = panel.AddChild("toNowhere").AddComponent<engine::Button>();
  int beforeLeaving = 0;
  gaia->BindSceneButton(&toCampaign, "Campaign", [&] { ++beforeLeaving; });
  gaia->BindSceneButton(&toNowhere, "NoSuchScreen", [&] { ++beforeLeaving; });
  EXPECT_TRUE(toCampaign.interactable);
  // Binding already checks whether the screen exists: without it the button is switched off, Click
  // returns false and the callback does not run.
  EXPECT_FALSE(toNowhere.interactable);
  EXPECT_FALSE(toNowhere.Click());
  Frames(2);
  EXPECT_EQ(engine->activeScene(), "Home");
  EXPECT_EQ(beforeLeaving, 0);
  EXPECT_TRUE(toCampaign.Click());
  Frames(2);
  // The callback ran once, for the button whose screen exists.
  EXPECT_EQ(beforeLeaving, 1);
  EXPECT_EQ(engine->activeScene(), "Campaign");
  EXPECT_EQ(gaia->currentLayout, "Campaign");
}

TEST_F(GaiaTest, GoToSceneClearsThePopupTableAndAnEmptyNameDoesNothing) {
  Go("Home");
  ASSERT_FALSE(gaia->mapPopup.empty());
  gaia->GoToScene("");
  Frames(2);
  EXPECT_EQ(engine->activeScene(), "Home");
  EXPECT_FALSE(gaia->mapPopup.empty());
  Go("Campaign");
  EXPECT_EQ(gaia->currentLayout, "Campaign");
  // Campaign's two popups; Home's POPUP_RATE went when the table was cleared, or there would be
  // three.
  EXPECT_EQ(gaia->mapPopup.size(), 2u);
}

TEST_F(GaiaTest, ErrorPopupUsesTheFallbackTextsAndEachSetupAddsARetryAction) {
  Go("Home");
  Element& popup = engine->world().Find("Home")->AddChild("popupError");
  popup.AddChild("txtTitle").AddComponent<engine::Text>();
  popup.AddChild("txtDesc").AddComponent<engine::Text>();
  Element& retry = popup.AddChild("btnRetry");
  retry.AddComponent<engine::Button>();
  retry.AddChild("label").AddComponent<engine::Text>();
  popup.AddComponent<PopupError>();
  framework->pandora().m_txtPopup = "Connection problem";
  int retries = 0;
  gaia->SetupPopupError(&popup, [&] { ++retries; });
  gaia->SetupPopupError(&popup, [&] { ++retries; });
  EXPECT_FALSE(popup.activeSelf());
  EXPECT_EQ(popup.Find("txtTitle")->GetComponent<engine::Text>()->text, "Error");
  EXPECT_EQ(retry.Find("label")->GetComponent<engine::Text>()->text, "Retry");

  gaia->ShowPopupError();
  EXPECT_TRUE(gaia->IsPopupErrorAppear());
  EXPECT_EQ(popup.Find("txtDesc")->GetComponent<engine::Text>()->text, "Connection problem");
  retry.GetComponent<engine::Button>()->Click();
  EXPECT_FALSE(gaia->IsPopupErrorAppear());
  EXPECT_EQ(retries, 2);
}

TEST_F(GaiaTest, ServerClockTicksOncePerSecondEvenWhenStartedAgain) {
  const engine::DateTime start = engine::DateTime::FromCivil(2026, 12, 1, 10, 0, 0, 0, engine::DateTimeKind::Utc);
  gaia->serverTime = start;
  gaia->UpdateServerTime();
  Advance(1.5);
  gaia->UpdateServerTime();  // a Retry run of first loading starts it once more
  // Had the first clock kept running beside the second, it would have ticked three more times in
  // this span and the total would be 8, not 5.
  Advance(2.9);
  // Two ticks (at once, after 1 s), then after the restart at once and every second: three.
  EXPECT_EQ((gaia->serverTime - start).TotalSeconds(), 5.0);
}

}  // namespace
}  // namespace vastion
