#include "Backend/BackendFixture.h"

#include "Engine/Layout/BehaviourRegistry.h"
#include "Engine/Layout/LayoutLoader.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Text.h"
#include "Scripts/Screens.h"
#include "Vastion/Gaia/Base/PopupError.h"
#include "Vastion/Pandora/Subs/PersistentErrorPopup.h"

namespace backendtest {
namespace {

using vastion::PopupError;

class PandoraErrorTest : public BackendFixture {
 protected:
  // Buys the most expensive card back with the 1000 gold of a new account.
  void BuyWhatCannotBePaid() {
    const auto catalog = pandora->storePandora->GetCatalogStore();
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(catalog.reply());
    const auto items = catalog.reply()->Catalog;
    for (const auto& item : items) {
      if (item.ItemId == "BC_GOLD_BLACK") pandora->storePandora->PurchaseCatalogItem(item, vastion::Enums::Currencies::GD);
    }
    Frames(5);
  }
  engine::Element* OwnPopup() const { return engine->world().Find(vastion::PersistentErrorPopup::ElementName); }
  PopupError* OwnPopupBehaviour() const {
    engine::Element* popup = OwnPopup();
    return popup != nullptr ? popup->GetComponent<PopupError>() : nullptr;
  }
  std::string Caption() const {
    return OwnPopupBehaviour()->btnRetry->element()->GetComponentInChildren<engine::Text>()->text;
  }
  void PressButton() { OwnPopupBehaviour()->btnRetry->Click(); }
};

// One row of a text test: localized decides whether the English texts are loaded before the
// failure, and expected is the whole popup text for that case.
struct TextCase {
  const char* name;
  bool localized;
  std::string expected;
};

class PandoraErrorTextTest : public PandoraErrorTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(PandoraErrorTextTest, NoReplyShowsTheConnectionText) {
  if (GetParam().localized) LoadEnglish();
  // A refused connection gives a failure with no reply at all, unlike a refusal that the service
  // explains.
  RefusingPort nothingListens;
  pandora->serviceUrl = nothingListens.url();
  pandora->Init();
  pandora->authenticationPandora->LoginAnonymousAndroidID();
  Frames(5);
  EXPECT_EQ(pandora->m_status, 1);
  EXPECT_EQ(pandora->m_txtPopup, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, PandoraErrorTextTest,
                         ::testing::Values(TextCase{"Fallback", false, "Connection problem"},
                                           TextCase{"Localized", true,
                                                    "Connection problem. Please check your internet connection and "
                                                    "try again."}),
                         CaseName<TextCase>);

class PandoraFundsTextTest : public PandoraErrorTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(PandoraFundsTextTest, AnUnaffordablePurchaseShowsTheBalanceText) {
  if (GetParam().localized) LoadEnglish();
  SignIn();
  BuyWhatCannotBePaid();
  EXPECT_EQ(pandora->m_status, 1);
  EXPECT_EQ(pandora->m_txtPopup, GetParam().expected);
  PressButton();  // the popup held the refused purchase until now
  EXPECT_EQ(Balance("GD"), 1000);  // nothing was charged
}

// The two texts differ only in the final full stop, and that is what tells the localized text from
// the built-in one.
INSTANTIATE_TEST_SUITE_P(Texts, PandoraFundsTextTest,
                         ::testing::Values(TextCase{"Fallback", false, "Not enough balance"},
                                           TextCase{"Localized", true, "Not enough balance."}),
                         CaseName<TextCase>);

TEST_F(PandoraErrorTest, AnyOtherRefusalShowsTheServicesDetailsOneLineEach) {
  SignIn();
  pandora->playerPandora->ChangeUsername(std::string(40, 'x'));  // longer than a display name may be
  Frames(5);
  // The newline belongs to the text: even a single detail is ended as a line of its own.
  EXPECT_EQ(pandora->m_txtPopup, "DisplayName must have 1 to 25 characters.\n");
}

TEST_F(PandoraErrorTest, AnExternalActionReplacesThePopupOnceAndIsCleared) {
  SignIn();
  AfterFirstLoading();
  int runs = 0;
  pandora->errorPandora.externalAction = [&runs] { ++runs; };
  BuyWhatCannotBePaid();
  EXPECT_EQ(runs, 1);
  // The action is good for one failure. If it stayed set, the next failure would run it again
  // instead of showing a popup.
  EXPECT_FALSE(pandora->errorPandora.externalAction);
  EXPECT_FALSE(pandora->IsOwnPopupErrorShown());
}

TEST_F(PandoraErrorTest, DuringFirstLoadingItsOwnPopupShowsWithItsRetry) {
  auto& registry = engine->behaviours();
  // The name may be registered already, so it is looked up before registering.
  if (!registry.Has("PopupError")) registry.Register<PopupError>("PopupError");
  auto screen = std::make_unique<engine::Element>("FirstLoading");
  engine::Element& popup = screen->AdoptChild(engine::LayoutLoader::LoadPrefab("PopupError"));
  // Moving the unique_ptr hands over ownership without moving the element, so the popup reference
  // stays valid.
  engine->world().AttachRoot(std::move(screen));
  int retries = 0;
  // From here gaia has a popup to show during first loading. AfterFirstLoading is not called in
  // this test, so the failure goes to this one and no persistent popup is made.
  gaia->SetupPopupError(&popup, [&retries] { ++retries; });

  RefusingPort nothingListens;
  pandora->serviceUrl = nothingListens.url();
  pandora->authenticationPandora->LoginAnonymousAndroidID();
  Frames(5);
  EXPECT_TRUE(popup.activeSelf());
  EXPECT_EQ(OwnPopup(), nullptr);
  EXPECT_EQ(popup.GetComponent<PopupError>()->txtDesc->text, "Connection problem");
  popup.GetComponent<PopupError>()->btnRetry->Click();
  EXPECT_EQ(retries, 1);
}

TEST_F(PandoraErrorTest, AfterFirstLoadingRetrySendsTheFailedRequestAgain) {
  SignIn();
  AfterFirstLoading();
  StopService();
  const auto inventory = pandora->playerPandora->GetPlayerInventories();
  Frames(5);
  ASSERT_NE(OwnPopup(), nullptr);
  EXPECT_TRUE(pandora->IsOwnPopupErrorShown());
  EXPECT_TRUE(gaia->IsPopupErrorAppear());  // so the back key is ignored under it
  EXPECT_EQ(OwnPopupBehaviour()->txtDesc->text, "Connection problem");
  EXPECT_EQ(Caption(), "Retry");
  EXPECT_EQ(pandora->m_status, 1);

  RestartService();
  PressButton();
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(pandora->IsOwnPopupErrorShown());
  ASSERT_TRUE(inventory.reply().has_value());
  EXPECT_EQ(inventory.reply()->VirtualCurrency.at("GD"), 1000);
}

TEST_F(PandoraErrorTest, RetrySendsAFailedWriteWithItsFirstIdempotencyKey) {
  SignIn();
  AfterFirstLoading();
  const auto catalog = pandora->storePandora->GetCatalogStore();
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(catalog.reply());
  StopService();
  const auto items = catalog.reply()->Catalog;
  for (const auto& item : items) {
    if (item.ItemId == "BC_GOLD_BLACK") pandora->storePandora->PurchaseCatalogItem(item, vastion::Enums::Currencies::GD);
  }
  Frames(5);
  ASSERT_NE(OwnPopup(), nullptr);
  const std::string firstKey = pandora->client().lastIdempotencyKey();
  ASSERT_FALSE(firstKey.empty());
  RestartService();
  PressButton();
  EXPECT_EQ(pandora->client().lastIdempotencyKey(), firstKey)
      << "a write the service may have done is sent again as the same write";
  Frames(5);
}

TEST_F(PandoraErrorTest, ThePopupStaysOverAScreenLoadedWhileItShows) {
  SignIn();
  AfterFirstLoading();
  pairly::RegisterScreens(*engine, *context);
  StopService();
  pandora->playerPandora->GetPlayerInventories();
  Frames(5);
  ASSERT_TRUE(pandora->IsOwnPopupErrorShown());
  ASSERT_TRUE(engine->LoadScene("Home"));
  Frames(2);
  EXPECT_EQ(engine->activeScene(), "Home");
  ASSERT_TRUE(pandora->IsOwnPopupErrorShown());
  // Roots are drawn and hit in order: the popup comes after the screen.
  const auto& roots = engine->world().roots();
  auto position = [&roots](const std::string& name) {
    return std::find_if(roots.begin(), roots.end(), [&name](const auto& root) { return root->name() == name; }) -
           roots.begin();
  };
  EXPECT_GT(position(vastion::PersistentErrorPopup::ElementName), position("Home"));
}

TEST_F(PandoraErrorTest, ARefusedRequestsButtonLeadsOffTheWaitingScreen) {
  SignIn();
  AfterFirstLoading();
  pairly::RegisterScreens(*engine, *context);
  ASSERT_TRUE(engine->LoadScene("Freeplay"));  // any screen the player waits on
  Frames(1);
  LoadEnglish();
  BuyWhatCannotBePaid();
  ASSERT_TRUE(pandora->IsOwnPopupErrorShown());
  EXPECT_EQ(Caption(), "OK");
  const auto purchases = Count("POST /v1/player/purchase");
  PressButton();
  Frames(2);
  EXPECT_EQ(engine->activeScene(), "Home");
  EXPECT_FALSE(pandora->IsOwnPopupErrorShown());
  EXPECT_EQ(Count("POST /v1/player/purchase"), purchases);  // not sent again
}

TEST_F(PandoraErrorTest, AServerFunctionsFailureIsShownAndLeavesTheStatusAlone) {
  SignIn();
  AfterFirstLoading();
  // A new account has 1000 gold, so taking 5000 is refused.
  pandora->cloudScript->CloudScriptVirtualCurrencies(vastion::Enums::Currencies::GD, "substractVC", 5000, "");
  PassTheHold();
  Frames(5);
  // The status stays 0 with the popup open, so a wait on the status alone does not notice this
  // failure.
  EXPECT_EQ(pandora->m_status, 0);
  EXPECT_TRUE(pandora->IsOwnPopupErrorShown());
  EXPECT_EQ(pandora->m_txtPopup, "Not enough balance");
  EXPECT_EQ(Caption(), "OK");
  PressButton();
  EXPECT_FALSE(pandora->IsOwnPopupErrorShown());
}

TEST_F(PandoraErrorTest, AfterFirstLoadingAnAccountLinkedElsewhereIsShownWithItsWayOut) {
  AccountWithEmail("taken@pairly.example", "password");
  SignIn();
  AfterFirstLoading();
  pairly::RegisterScreens(*engine, *context);
  pandora->authenticationPandora->AddEmailAndPassword(PlayerId(), "taken@pairly.example", "password");
  Frames(5);
  EXPECT_EQ(Count("POST /v1/auth/email"), 0u);
  ASSERT_TRUE(pandora->IsOwnPopupErrorShown());
  EXPECT_EQ(pandora->m_txtPopup, "This e-mail address belongs to another player.\n");
  PressButton();
  Frames(2);
  EXPECT_EQ(engine->activeScene(), "Home");
}

}  // namespace
}  // namespace backendtest
