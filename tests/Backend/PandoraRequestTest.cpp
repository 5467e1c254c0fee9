// Each backend request settles on its own: its waiter goes on with its own reply, whatever else
// is in flight, and the status screens see is clear only once no request is unsettled.
#include "Backend/BackendFixture.h"

#include <optional>

#include "Engine/Core/Behaviour.h"
#include "Engine/Ui/Button.h"
#include "Vastion/Gaia/Base/PopupError.h"
#include "Vastion/Pandora/Subs/PersistentErrorPopup.h"

namespace backendtest {
namespace {

using vastion::PandoraRequest;

// A step-wise task that waits on one request and notes what it found when it went on.
class Waiter : public engine::Behaviour {
 public:
  std::optional<bool> succeeded;
  bool inventoryAtResume = false;
  engine::Task Await(PandoraRequest request) {
    const bool ok = co_await request;
    succeeded = ok;
  }
  // The same for an inventory read, whose reply is in its own handle.
  engine::Task AwaitInventory(vastion::PandoraReply<platform::GetInventoryResult> read) {
    const auto inventory = co_await read;
    succeeded = read.request().succeeded();
    inventoryAtResume = inventory.value.has_value();
  }
};

class PandoraRequestTest : public BackendFixture {
 protected:
  Waiter& StartWaiter(PandoraRequest request) {
    Waiter& waiter = MakeWaiter();
    waiter.StartCoroutine(waiter.Await(std::move(request)));
    return waiter;
  }
  Waiter& StartWaiter(vastion::PandoraReply<platform::GetInventoryResult> read) {
    Waiter& waiter = MakeWaiter();
    waiter.StartCoroutine(waiter.AwaitInventory(std::move(read)));
    return waiter;
  }
  Waiter& MakeWaiter() {
    auto element = std::make_unique<engine::Element>("waiter");
    Waiter& waiter = element->AddComponent<Waiter>();
    engine->world().AttachRoot(std::move(element));
    return waiter;
  }
  // An upload on pause in flight, from a record changed since its last upload.
  void StartPauseUpload() {
    hestia->dataPlayer.SetJsonData(R"({"Level":2})");
    hestia->UpdateTimestamp();
    hestia->dataPlayer.SetTimeStamp(hestia->GetTimestamp().AddSeconds(-5));
    engine->NotifyPause(true);
    ASSERT_TRUE(gaia->IsUploading());
  }
  void PressOwnPopupButton() {
    engine::Element* popup = engine->world().Find(vastion::PersistentErrorPopup::ElementName);
    popup->GetComponent<vastion::PopupError>()->btnRetry->Click();
  }
};

TEST_F(PandoraRequestTest, AWaiterOverlappingAnUploadGoesOnWithItsOwnReply) {
  SignIn();
  AfterFirstLoading();
  StartPauseUpload();
  Waiter& waiter = StartWaiter(pandora->playerPandora->GetPlayerInventories());
  ASSERT_TRUE(FramesUntil([&] { return waiter.succeeded.has_value(); }));
  EXPECT_TRUE(*waiter.succeeded);
  EXPECT_TRUE(waiter.inventoryAtResume);
}

TEST_F(PandoraRequestTest, AnOverlappingSuccessDoesNotReleaseTheWaiterOfARefusedRequest) {
  SignIn();
  AfterFirstLoading();
  StartPauseUpload();
  Waiter& waiter = StartWaiter(pandora->playerPandora->ChangeUsername(std::string(40, 'x')));  // refused
  // The upload has to end first. Only then does a waiter that has not gone on show that another
  // request's success did not release it.
  ASSERT_TRUE(FramesUntil([&] { return !gaia->IsUploading(); }));
  Frames(5);
  EXPECT_FALSE(waiter.succeeded.has_value());  // waits while the player reads the refusal
  EXPECT_TRUE(pandora->IsOwnPopupErrorShown());
  // With the upload finished, it is the refused request that still holds the status at 1.
  EXPECT_EQ(pandora->m_status, 1);

  PressOwnPopupButton();
  ASSERT_TRUE(FramesUntil([&] { return waiter.succeeded.has_value(); }));
  EXPECT_FALSE(*waiter.succeeded);
  EXPECT_EQ(pandora->m_status, 0);
}

TEST_F(PandoraRequestTest, APopupClosedWithoutItsButtonGivesUpWhatItHeld) {
  SignIn();
  AfterFirstLoading();
  Waiter& waiter = StartWaiter(pandora->playerPandora->ChangeUsername(std::string(40, 'x')));  // refused
  ASSERT_TRUE(FramesUntil([&] { return pandora->IsOwnPopupErrorShown(); }));
  // Closes the popup by a path other than its button. The held request must be given up here too,
  // or its waiter would never go on and the status would stay at 1.
  gaia->ClosePopupError();
  ASSERT_TRUE(FramesUntil([&] { return waiter.succeeded.has_value(); }));
  EXPECT_FALSE(*waiter.succeeded);
  EXPECT_EQ(pandora->m_status, 0);
}

TEST_F(PandoraRequestTest, ARecoverySignInSettlesTheSignInItReplaced) {
  SignIn();
  // With e-mail as the stored method, the refused sign-in is replaced by one with the device. The
  // caller holds only the first request, so that one has to take over the result of the second.
  hestia->dataCredential.SetLoginMethod(vastion::Enums::LoginMethod::EMAIL_AND_PASSWORD);
  const PandoraRequest signIn =
      pandora->authenticationPandora->LoginUsingEmailPassword("nobody@pairly.example", "pw-123456");
  ASSERT_TRUE(FramesUntil([&] { return signIn.done(); }));
  EXPECT_TRUE(signIn.succeeded());
  EXPECT_EQ(Count("POST /v1/auth/device"), 2u);  // the fixture's and the recovery
  EXPECT_EQ(pandora->m_status, 0);
}

TEST_F(PandoraRequestTest, AddingAnEmailSettlesOnlyWithTheSignInThatFollows) {
  SignIn();
  hestia->dataCredential.SetEmail("player@pairly.example");
  hestia->dataCredential.SetPassword("stored-password");
  const PandoraRequest add = pandora->authenticationPandora->AddEmailAndPassword(PlayerId(), "player@pairly.example",
                                                                                  "stored-password");
  ASSERT_TRUE(FramesUntil([&] { return add.done(); }));
  EXPECT_TRUE(add.succeeded());
  // Already counted when the add request reports done, so a caller waiting on the add goes on with
  // the new sign-in in place.
  EXPECT_EQ(Count("POST /v1/auth/email"), 1u);
}

TEST_F(PandoraRequestTest, RequestsLeftOnAReplacedClientAreGivenUp) {
  RefusingPort elsewhere;
  pandora->serviceUrl = elsewhere.url();
  const PandoraRequest lost = pandora->authenticationPandora->LoginAnonymousAndroidID();
  // The waiter gets a copy of the handle. Both copies follow the same request, so giving it up is
  // seen through lost and also wakes the waiter.
  Waiter& waiter = StartWaiter(lost);
  EXPECT_EQ(pandora->m_status, 1);
  // A new address, a new client: the old one drops its queue, so no answer comes for `lost`.
  pandora->serviceUrl = service->baseUrl();
  const PandoraRequest signIn = pandora->authenticationPandora->LoginAnonymousAndroidID();
  // No frame has run since the second sign-in was sent, so the old request is given up within that
  // call and not by a later timeout.
  EXPECT_EQ(lost.outcome(), PandoraRequest::Outcome::GivenUp);
  ASSERT_TRUE(FramesUntil([&] { return signIn.done() && waiter.succeeded.has_value(); }));
  EXPECT_FALSE(*waiter.succeeded);
  EXPECT_TRUE(signIn.succeeded());
  // The abandoned request no longer counts; otherwise the status would stay at 1 after the new
  // sign-in succeeded.
  EXPECT_EQ(pandora->m_status, 0);
  EXPECT_FALSE(pandora->IsOwnPopupErrorShown());
}

TEST_F(PandoraRequestTest, AServerFunctionSettlesWithItsReplyOutsideTheStatus) {
  SignIn();
  const PandoraRequest gift = pandora->cloudScript->CloudScriptRun("giftGold", 5, "TEST");
  // An ordinary request puts the status at 1 as soon as it is sent. A server function leaves it at
  // 0, so its caller has to wait on the returned request.
  EXPECT_EQ(pandora->m_status, 0);
  ASSERT_TRUE(FramesUntil([&] { return gift.done(); }));
  EXPECT_TRUE(gift.succeeded());
  const PandoraRequest refused = pandora->cloudScript->CloudScriptRun("giftGold", -1, "TEST");
  // The refused call settles without a button being pressed, unlike a refused ordinary request
  // held by the popup.
  ASSERT_TRUE(FramesUntil([&] { return refused.done(); }));
  EXPECT_FALSE(refused.succeeded());
  EXPECT_EQ(pandora->m_status, 0);
}

}  // namespace
}  // namespace backendtest
