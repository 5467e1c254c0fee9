// The upload of the player's record when the application goes to the background, against the
// real service: what is sent, when, and that only the upload's own success marks it as sent.
#include "Backend/BackendFixture.h"

#include "Engine/Layout/LayoutLoader.h"
#include "Engine/Ui/Button.h"
#include "Vastion/Gaia/AccountSwitchHold.h"
#include "Vastion/Gaia/Base/PopupError.h"
#include "Vastion/Pandora/Subs/PersistentErrorPopup.h"

namespace backendtest {
namespace {

constexpr const char* Upload = "POST /v1/player/data/update";

class GaiaUploadTest : public BackendFixture {
 protected:
  void SetUp() override {
    BackendFixture::SetUp();
    hestia->dataPlayer.SetJsonData(R"({"Level":1})");
  }
  // The record's upload stamp this many seconds from the mark of the last local change.
  void StampRecord(double secondsFromMark) {
    hestia->UpdateTimestamp();
    hestia->dataPlayer.SetTimeStamp(hestia->GetTimestamp().AddSeconds(secondsFromMark));
  }
  bool MarkedAsSent() const { return hestia->dataPlayer.TimeStamp() >= hestia->GetTimestamp(); }
  // First loading's own error popup, as its screen sets it up: its Retry starts first loading over.
  void ShowFirstLoadingsPopupOnFailures() {
    if (!engine->behaviours().Has("PopupError")) engine->behaviours().Register<vastion::PopupError>("PopupError");
    auto screen = std::make_unique<engine::Element>("FirstLoading");
    engine::Element& popup = screen->AdoptChild(engine::LayoutLoader::LoadPrefab("PopupError"));
    engine->world().AttachRoot(std::move(screen));
    gaia->SetupPopupError(&popup, [] {});
  }
  // Signs in to an account of another device, as an account switch does.
  void SignInElsewhere() {
    AccountWithEmail("owner@example.com", "secret words");
    pandora->authenticationPandora->LoginUsingEmailPassword("owner@example.com", "secret words");
    ASSERT_TRUE(Settle());
  }
  void PressOwnPopupButton() {
    engine::Element* popup = engine->world().Find(vastion::PersistentErrorPopup::ElementName);
    ASSERT_NE(popup, nullptr);
    popup->GetComponent<vastion::PopupError>()->btnRetry->Click();
  }
};

TEST_F(GaiaUploadTest, OfflineModeEndsTheUploadAtOnce) {
  SignIn();
  hestia->dataSettings.SetOfflineMode(true);
  engine->NotifyPause(true);
  Frames(5);
  EXPECT_EQ(Count(Upload), 0u);
  EXPECT_FALSE(gaia->IsUploading());
  EXPECT_FALSE(hestia->FileTimestampExist());
}

TEST_F(GaiaUploadTest, NoRecordToSendEndsTheUploadAtOnce) {
  SignIn();
  hestia->dataPlayer.SetJsonData(std::nullopt);
  engine->NotifyPause(true);
  Frames(5);
  EXPECT_EQ(Count(Upload), 0u);
}

TEST_F(GaiaUploadTest, NobodySignedInSendsNothing) {
  engine->NotifyFocus(false);
  Frames(5);
  EXPECT_EQ(Count(Upload), 0u);
  EXPECT_FALSE(gaia->IsUploading());
}

struct StampCase {
  const char* name;
  double recordAfterMark;  // seconds; negative: the record was uploaded before the last change
  bool uploads;
};

class GaiaUploadStampTest : public GaiaUploadTest, public ::testing::WithParamInterface<StampCase> {};

TEST_P(GaiaUploadStampTest, AfterFirstLoadingOnlyAChangedRecordIsSent) {
  SignIn();
  gaia->b_firstLoadingDone = true;
  StampRecord(GetParam().recordAfterMark);
  engine->NotifyPause(true);
  ASSERT_TRUE(FramesUntil([&] { return !gaia->IsUploading(); }));
  Frames(2);
  EXPECT_EQ(Count(Upload), GetParam().uploads ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Stamps, GaiaUploadStampTest,
                         ::testing::Values(StampCase{"RecordOlderThanMark", -5, true},
                                           StampCase{"RecordEqualToMark", 0, false},
                                           StampCase{"RecordNewerThanMark", 5, false}),
                         CaseName<StampCase>);

TEST_F(GaiaUploadTest, BeforeFirstLoadingEveryPauseSends) {
  SignIn();
  StampRecord(60);
  engine->NotifyPause(true);
  ASSERT_TRUE(FramesUntil([&] { return !gaia->IsUploading(); }));
  engine->NotifyFocus(false);
  ASSERT_TRUE(FramesUntil([&] { return !gaia->IsUploading(); }));
  EXPECT_EQ(Count(Upload), 2u);
}

TEST_F(GaiaUploadTest, AfterTheReplyTheMarkAndTheRecordStampAreWrittenAndSaved) {
  SignIn();
  gaia->b_firstLoadingDone = true;
  StampRecord(-5);
  Advance(1);
  engine->NotifyPause(true);
  EXPECT_FALSE(hestia->FilePlayerExist());  // still waiting on the reply
  ASSERT_TRUE(FramesUntil([&] { return !gaia->IsUploading(); }));
  ASSERT_TRUE(hestia->FilePlayerExist());
  EXPECT_TRUE(MarkedAsSent());
  const engine::DateTime stamp = hestia->dataPlayer.TimeStamp();
  hestia->Init();
  hestia->LoadDataPlayer();
  EXPECT_EQ(hestia->dataPlayer.TimeStamp(), stamp);
  EXPECT_EQ(Count(Upload), 1u);
}

// A failed upload was counted as done as soon as any later request succeeded, so the next
// pause skipped the record, and a restart that takes the server's copy lost the changes.
TEST_F(GaiaUploadTest, AnUploadGivenUpIsNotCountedAsSentWhenALaterRequestSucceeds) {
  SignIn();
  ShowFirstLoadingsPopupOnFailures();
  StampRecord(-5);
  StopService();
  engine->NotifyPause(true);
  ASSERT_TRUE(FramesUntil([&] { return !gaia->IsUploading(); }));  // given up under first loading's popup
  EXPECT_TRUE(gaia->IsPopupErrorAppear());
  RestartService();
  pandora->playerPandora->GetPlayerInventories();
  ASSERT_TRUE(Settle());
  Frames(2);
  EXPECT_FALSE(MarkedAsSent());

  gaia->b_firstLoadingDone = true;
  engine->NotifyPause(true);  // the record still counts as changed: it goes again
  ASSERT_TRUE(FramesUntil([&] { return !gaia->IsUploading(); }));
  EXPECT_EQ(Count(Upload), 1u);
  EXPECT_TRUE(MarkedAsSent());
}

TEST_F(GaiaUploadTest, AnUploadWaitsOnItsRetryNotOnAnotherRequestAndGoesOnAsIfTheFirstTryWorked) {
  SignIn();
  AfterFirstLoading();
  StampRecord(-5);
  StopService();
  engine->NotifyPause(true);
  ASSERT_TRUE(FramesUntil([&] { return pandora->IsOwnPopupErrorShown(); }));
  RestartService();
  const vastion::PandoraRequest other = pandora->playerPandora->GetPlayerInventories().request();
  ASSERT_TRUE(FramesUntil([&] { return other.done(); }));
  EXPECT_TRUE(other.succeeded());
  Frames(2);
  EXPECT_TRUE(gaia->IsUploading());
  EXPECT_FALSE(MarkedAsSent());

  PressOwnPopupButton();  // Retry
  ASSERT_TRUE(FramesUntil([&] { return !gaia->IsUploading(); }));
  EXPECT_EQ(Count(Upload), 1u);
  EXPECT_TRUE(MarkedAsSent());
  EXPECT_EQ(pandora->m_status, 0);
}

TEST_F(GaiaUploadTest, RepeatedFocusChangesDuringFailuresLeaveNoUploadWaiting) {
  SignIn();
  ShowFirstLoadingsPopupOnFailures();
  StopService();
  for (int i = 0; i < 5; ++i) {
    engine->NotifyFocus(false);
    Frames(3);
    engine->NotifyFocus(true);
    Frames(3);
  }
  ASSERT_TRUE(FramesUntil([&] { return !gaia->IsUploading(); }));
  EXPECT_EQ(pandora->m_status, 0);
  EXPECT_FALSE(hestia->FileTimestampExist());  // none of them counted as sent

  RestartService();
  engine->NotifyFocus(false);
  ASSERT_TRUE(FramesUntil([&] { return !gaia->IsUploading(); }));
  EXPECT_EQ(Count(Upload), 1u);
  EXPECT_TRUE(hestia->FileTimestampExist());
}

TEST_F(GaiaUploadTest, WhileAnUploadWaitsOnItsRetryFocusChangesAddNoOther) {
  SignIn();
  AfterFirstLoading();
  StampRecord(-5);
  StopService();
  for (int i = 0; i < 5; ++i) {
    engine->NotifyFocus(false);
    Frames(3);
    engine->NotifyFocus(true);
    Frames(3);
  }
  ASSERT_TRUE(pandora->IsOwnPopupErrorShown());
  EXPECT_TRUE(gaia->IsUploading());
  RestartService();
  PressOwnPopupButton();
  ASSERT_TRUE(FramesUntil([&] { return !gaia->IsUploading(); }));
  Frames(5);
  EXPECT_EQ(Count(Upload), 1u);
  EXPECT_EQ(pandora->m_status, 0);
  EXPECT_FALSE(pandora->IsOwnPopupErrorShown());
}

// An account switch holds the upload on pause from its request until the new account's record
// is in memory: sent meanwhile, the old account's record would land on the new account.
struct SwitchCase {
  const char* name;
  bool signedInElsewhere;  // the switch's sign-in went through
  bool recordTaken;        // and the new account's record replaced the one in memory
  std::uint64_t uploadsAfter;
};

class GaiaAccountSwitchTest : public GaiaUploadTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(GaiaAccountSwitchTest, APauseDuringTheSwitchSendsNothingAndAfterItOnlyToTheRecordsOwner) {
  SignIn();
  const std::string before = PlayerId();
  AfterFirstLoading();
  StampRecord(-5);  // a change not yet sent
  {
    vastion::AccountSwitchHold hold(*gaia);
    EXPECT_TRUE(gaia->IsAccountSwitchRunning());
    engine->NotifyPause(true);
    engine->NotifyFocus(false);
    if (GetParam().signedInElsewhere) {
      SignInElsewhere();
      ASSERT_NE(PlayerId(), before);
    }
    engine->NotifyPause(true);
    Frames(5);
    EXPECT_EQ(Count(Upload), 0u);
    if (GetParam().recordTaken) hold.RecordTaken();
  }
  EXPECT_FALSE(gaia->IsAccountSwitchRunning());
  Frames(2);
  ASSERT_TRUE(FramesUntil([&] { return !gaia->IsUploading(); }));
  EXPECT_EQ(Count(Upload), GetParam().uploadsAfter);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, GaiaAccountSwitchTest,
                         ::testing::Values(SwitchCase{"RecordTakenDropsTheUpload", true, true, 0},
                                           SwitchCase{"StillOnTheSameAccountMakesIt", false, false, 1},
                                           SwitchCase{"SignedInElsewhereWithoutItsRecordDropsIt", true, false, 0}),
                         CaseName<SwitchCase>);

TEST_F(GaiaUploadTest, ARecordLeftWithAnotherAccountIsNotSentThereUntilFirstLoadingTakesOneAgain) {
  SignIn();
  AfterFirstLoading();
  {
    vastion::AccountSwitchHold hold(*gaia);
    SignInElsewhere();  // and the switch ends before its record is taken
  }
  StampRecord(-5);
  engine->NotifyPause(true);
  Frames(5);
  EXPECT_EQ(Count(Upload), 0u);
  gaia->Init();  // first loading again: it signs in and takes that account's record
  engine->NotifyPause(true);
  ASSERT_TRUE(FramesUntil([&] { return !gaia->IsUploading(); }));
  EXPECT_EQ(Count(Upload), 1u);
}

}  // namespace
}  // namespace backendtest
