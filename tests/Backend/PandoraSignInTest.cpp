#include "Backend/BackendFixture.h"

#include "Engine/Core/Behaviour.h"
#include "Engine/Ui/Button.h"
#include "Vastion/Gaia/Base/PopupError.h"

namespace backendtest {
namespace {

using vastion::Enums::LoginMethod;

class PandoraSignInTest : public BackendFixture {
 protected:
  // Changes the local credential and sends nothing. Tests call it before the e-mail request,
  // because the stored method and password steer what happens after the reply.
  void StoreEmailCredential(const std::string& email, const std::string& password) {
    hestia->dataCredential.SetLoginMethod(LoginMethod::EMAIL_AND_PASSWORD);
    hestia->dataCredential.SetEmail(email);
    hestia->dataCredential.SetPassword(password);
  }
};

TEST_F(PandoraSignInTest, DeviceSignInOnANewDeviceCreatesTheAccount) {
  EXPECT_FALSE(pandora->isUserLogged);
  pandora->authenticationPandora->LoginAnonymousAndroidID();
  EXPECT_EQ(pandora->m_status, 1);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(pandora->isUserLogged);
  const auto& login = pandora->authenticationPandora->loginResult;
  ASSERT_TRUE(login.has_value());
  EXPECT_TRUE(login->NewlyCreated);
  EXPECT_FALSE(login->PlayerId.empty());
  EXPECT_EQ(login->EntityToken.Entity.Type, "player");

  // The same device signs in to the same account again.
  const std::string first = PlayerId();
  pandora->authenticationPandora->LoginAnonymousAndroidID();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(PlayerId(), first);
  EXPECT_FALSE(pandora->authenticationPandora->loginResult->NewlyCreated);
}

// A step-wise task that sends one request, waits frame by frame while the status is busy, reads
// what that request gave, and goes on to the next.
class StartUpSequence : public engine::Behaviour {
 public:
  const pairly::GameContext* context = nullptr;  // the test's
  std::vector<std::string> seen;
  bool done = false;
  engine::Task Run() {
    auto busy = [this] { return context->pandora().m_status != 0; };
    vastion::Pandora& pandora = context->pandora();
    pandora.authenticationPandora->LoginAnonymousAndroidID();
    co_await engine::WaitWhile{busy};
    seen.push_back(pandora.authenticationPandora->loginResult ? "signed in" : "no sign-in");
    pandora.contentPandora->GetServerTime();
    co_await engine::WaitWhile{busy};
    seen.push_back("server time " + std::to_string(context->gaia().serverTime.Year()));
    const auto catalog = pandora.storePandora->GetCatalogStore();
    co_await engine::WaitWhile{busy};
    seen.push_back("catalog " + catalog.reply()->Catalog.front().ItemId);
    const auto store = pandora.storePandora->GetStoreItems();
    co_await engine::WaitWhile{busy};
    seen.push_back("store " + store.reply()->StoreId);
    const auto events = pandora.contentPandora->GetEventsData();
    co_await engine::WaitWhile{busy};
    seen.push_back("events " + std::to_string(events.reply()->Data.count("EventsGame")));
    const auto inventory = pandora.playerPandora->GetPlayerInventories();
    co_await engine::WaitWhile{busy};
    seen.push_back("gold " + std::to_string(inventory.reply()->VirtualCurrency.at("GD")));
    done = true;
  }
};

TEST_F(PandoraSignInTest, ATaskSendsOneRequestAtATimeAndReadsEachReply) {
  auto root = std::make_unique<engine::Element>("sequence");
  auto& sequence = root->AddComponent<StartUpSequence>();
  sequence.context = context.get();
  engine->world().AttachRoot(std::move(root));
  sequence.StartCoroutine(sequence.Run());
  ASSERT_TRUE(FramesUntil([&] { return sequence.done; }));
  EXPECT_EQ(sequence.seen, (std::vector<std::string>{"signed in", "server time 2024", "catalog BC_DEFAULT",
                                                     "store DEFAULT_STORE", "events 1", "gold 1000"}));
}

TEST_F(PandoraSignInTest, RepliesArriveInALaterFrameOnTheMainThread) {
  pandora->authenticationPandora->LoginAnonymousAndroidID();
  // The reply may already be on its way, but no handler runs outside the frame loop.
  EXPECT_EQ(pandora->m_status, 1);
  EXPECT_FALSE(pandora->isUserLogged);
  // One frame is enough to deliver the reply and run its handler, which sets isUserLogged.
  Frames(1);
  EXPECT_TRUE(pandora->isUserLogged);
}

TEST_F(PandoraSignInTest, AnUnknownEmailEndsSignedInOnTheDeviceAccount) {
  SignIn();
  const std::string deviceAccount = PlayerId();
  // Reset so that the check below can only be met by a new sign-in. SignIn has already made the
  // device account, so the recovery returns to it and does not create another.
  pandora->isUserLogged = false;
  StoreEmailCredential("nobody@pairly.example", "secret-password");
  pandora->authenticationPandora->LoginUsingEmailPassword("nobody@pairly.example", "secret-password");
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(pandora->isUserLogged);
  EXPECT_EQ(PlayerId(), deviceAccount);
  EXPECT_FALSE(gaia->IsPopupErrorAppear());
  EXPECT_FALSE(pandora->IsOwnPopupErrorShown());
  // The stored method stays the e-mail one.
  EXPECT_EQ(hestia->dataCredential.LoginMethod(), LoginMethod::EMAIL_AND_PASSWORD);
}

TEST_F(PandoraSignInTest, AddingAnEmailIsFollowedByExactlyOneSignInWithTheStoredCredential) {
  SignIn();
  const std::string player = PlayerId();
  StoreEmailCredential("player@pairly.example", "stored-password");
  // The add request's own arguments are not what the follow-up sign-in uses.
  pandora->authenticationPandora->AddEmailAndPassword(player, "player@pairly.example", "stored-password");
  // Both conditions are needed: the sign-in is counted while its reply may still be on the way,
  // and the status alone does not show that it was sent.
  ASSERT_TRUE(FramesUntil([&] { return Count("POST /v1/auth/email") > 0 && pandora->m_status == 0; }));
  // Gives a second sign-in time to appear before the counts are checked.
  Frames(5);
  EXPECT_EQ(Count("POST /v1/account/add-username-password"), 1u);
  EXPECT_EQ(Count("POST /v1/auth/email"), 1u);
  EXPECT_EQ(PlayerId(), player);
}

TEST_F(PandoraSignInTest, AnEmailLinkedElsewhereMovesThePlayerOntoTheAccountOwningIt) {
  const std::string owner = AccountWithEmail("taken@pairly.example", "owners-password");
  SignIn();
  // If the two accounts were the same, the move checked below would prove nothing.
  ASSERT_NE(PlayerId(), owner);
  // The password must be the owner's, since the follow-up sign-in uses what is stored here.
  StoreEmailCredential("taken@pairly.example", "owners-password");
  pandora->authenticationPandora->AddEmailAndPassword(PlayerId(), "taken@pairly.example", "owners-password");
  ASSERT_TRUE(Settle());
  EXPECT_EQ(PlayerId(), owner);
  EXPECT_FALSE(pandora->IsOwnPopupErrorShown());
}

TEST_F(PandoraSignInTest, AnAccountLinkedElsewhereWithAnotherMethodSendsNothingAndShowsNothing) {
  AccountWithEmail("taken@pairly.example", "owners-password");
  SignIn();
  const std::string player = PlayerId();
  const vastion::PandoraRequest add =
      pandora->authenticationPandora->AddEmailAndPassword(player, "taken@pairly.example", "owners-password");
  // No e-mail method is stored, so no sign-in takes the place of the refused request. After first
  // loading the same refusal opens a popup, as PandoraErrorTest checks.
  Frames(10);
  // Nothing will ever answer it: it is given up, and leaves nothing else waiting.
  EXPECT_EQ(add.outcome(), vastion::PandoraRequest::Outcome::GivenUp);
  EXPECT_EQ(pandora->m_status, 0);
  EXPECT_EQ(Count("POST /v1/auth/email"), 0u);
  EXPECT_FALSE(pandora->IsOwnPopupErrorShown());
  EXPECT_EQ(PlayerId(), player);
}

TEST_F(PandoraSignInTest, AFailureShownInThePopupKeepsTheStatusBusyUntilItsButtonNotUntilAnotherSuccess) {
  const auto refusedRead = pandora->playerPandora->GetPlayerInventories();  // nobody signed in
  const vastion::PandoraRequest refused = refusedRead.request();
  Frames(10);
  ASSERT_TRUE(pandora->IsOwnPopupErrorShown());
  EXPECT_EQ(pandora->m_status, 1);
  EXPECT_FALSE(refused.done());  // its waiter waits while the player reads the popup

  const vastion::PandoraRequest signIn = pandora->authenticationPandora->LoginAnonymousAndroidID();
  ASSERT_TRUE(FramesUntil([&] { return signIn.done(); }));
  EXPECT_TRUE(signIn.succeeded());
  EXPECT_FALSE(refused.done());  // another request's success does not release it
  EXPECT_EQ(pandora->m_status, 1);

  engine::Element* popup = engine->world().Find(vastion::PersistentErrorPopup::ElementName);
  popup->GetComponent<vastion::PopupError>()->btnRetry->Click();  // OK
  EXPECT_EQ(refused.outcome(), vastion::PandoraRequest::Outcome::GivenUp);
  EXPECT_EQ(pandora->m_status, 0);
  EXPECT_FALSE(refusedRead.reply().has_value());
  ASSERT_TRUE(refusedRead.error().has_value());  // and why, in the request's own handle
}

TEST_F(PandoraSignInTest, TheUploadOnPauseSendsThePlayersRecord) {
  SignIn();
  hestia->dataPlayer.SetJsonData(R"({"Level":3})");
  engine->NotifyPause(true);  // before first loading is done every pause uploads
  // Waits for the upload to be counted and also for the status to clear, since the count can rise
  // before the reply is handled.
  ASSERT_TRUE(FramesUntil([&] { return Count("POST /v1/player/data/update") == 1 && pandora->m_status == 0; }));
  Frames(2);
  EXPECT_TRUE(hestia->FileTimestampExist());

  pandora->playerPandora->GetPlayerDataOnline();
  // Emptied after the request is sent but before a frame runs its handler, so the record found
  // below can only have come from the service.
  hestia->dataPlayer = vastion::DataPlayer();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(hestia->dataPlayer.JsonData(), std::optional<std::string>(R"({"Level":3})"));
}

}  // namespace
}  // namespace backendtest
