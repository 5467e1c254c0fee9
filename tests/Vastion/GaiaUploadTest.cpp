/*
 * Checks when the player's record is sent as the application is paused or loses focus. Sign-in,
 * backend and adverts are callbacks on Gaia's services that read and write plain fields of the
 * fixture, so a test steers them through loggedIn, busy and adPlaying and reads the outcome from
 * uploads and calls. An upload starts at NotifyPause or NotifyFocus, waits over the following
 * frames while busy is set, and then writes the stamps through Hestia. The upload tests therefore
 * run frames before they judge the result.
 */
#include "Support/EngineFixture.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hestia/Hestia.h"

namespace vastion {
namespace {

// The upload of the player's record when the application goes to the background.
class GaiaUploadTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    gaia = Gaia::Instance();
    hestia = Hestia::Instance();
    hestia->Init();
    hestia->SetDefaultSettingsValues();
    hestia->dataPlayer.SetJsonData("{\"Level\":1}");
    gaia->services.isLoggedIn = [this] { return loggedIn; };
    gaia->services.savePlayerDataOnline = [this] {
      ++uploads;
      busy = true;
    };
    gaia->services.isBackendBusy = [this] { return busy; };
    gaia->services.isAdsPlaying = [this] { return adPlaying; };
    gaia->services.onAdsPause = [this] { calls.push_back("pause"); };
    gaia->services.onAdsResume = [this] { calls.push_back("resume"); };
  }
  // Sets the mark to the current time, then stamps the record relative to it. With -5 the record
  // is five seconds older than the mark, so it counts as changed since its last upload.
  void StampRecord(double secondsFromMark) {
    hestia->UpdateTimestamp();
    hestia->dataPlayer.SetTimeStamp(hestia->GetTimestamp().AddSeconds(secondsFromMark));
  }

  Gaia* gaia = nullptr;
  Hestia* hestia = nullptr;
  bool loggedIn = true;
  bool busy = false;
  bool adPlaying = false;
  int uploads = 0;
  std::vector<std::string> calls;
};

TEST_F(GaiaUploadTest, OfflineModeEndsTheUploadAtOnce) {
  hestia->dataSettings.SetOfflineMode(true);
  engine->NotifyPause(true);
  Frames(3);
  EXPECT_EQ(uploads, 0);
  // Offline, the pause leaves no timestamp file behind either.
  EXPECT_FALSE(hestia->FileTimestampExist());
}

TEST_F(GaiaUploadTest, NoRecordToSendEndsTheUploadAtOnce) {
  hestia->dataPlayer.SetJsonData(std::nullopt);
  engine->NotifyPause(true);
  Frames(3);
  EXPECT_EQ(uploads, 0);
}

TEST_F(GaiaUploadTest, NobodySignedInSendsNothing) {
  loggedIn = false;
  engine->NotifyFocus(false);
  Frames(3);
  EXPECT_EQ(uploads, 0);
}

struct StampCase {
  const char* name;
  double recordAfterMark;  // seconds; negative: the record was uploaded before the last change
  bool uploads;
};

class GaiaUploadStampTest : public GaiaUploadTest, public ::testing::WithParamInterface<StampCase> {};

TEST_P(GaiaUploadStampTest, AfterFirstLoadingOnlyAChangedRecordIsSent) {
  // The stamps are compared only once first loading is done. A record at -5 is sent, while one at
  // 0 or +5 is not.
  gaia->b_firstLoadingDone = true;
  StampRecord(GetParam().recordAfterMark);
  engine->NotifyPause(true);
  Frames(3);
  EXPECT_EQ(uploads, GetParam().uploads ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Stamps, GaiaUploadStampTest,
                         ::testing::Values(StampCase{"RecordOlderThanMark", -5, true},
                                           StampCase{"RecordEqualToMark", 0, false},
                                           StampCase{"RecordNewerThanMark", 5, false}),
                         [](const ::testing::TestParamInfo<StampCase>& param) { return std::string(param.param.name); });

TEST_F(GaiaUploadTest, BeforeFirstLoadingEveryPauseSends) {
  // A record a minute newer than the mark would be held back after first loading; here both pauses
  // send it.
  StampRecord(60);
  engine->NotifyPause(true);
  // The reply comes in, so the first upload is over before the loss of focus asks for the second.
  busy = false;
  Frames(2);
  engine->NotifyFocus(false);
  Frames(2);
  EXPECT_EQ(uploads, 2);
}

TEST_F(GaiaUploadTest, AfterTheReplyTheMarkAndTheRecordStampAreWrittenAndSaved) {
  gaia->b_firstLoadingDone = true;
  StampRecord(-5);
  engine->NotifyPause(true);
  Frames(5);
  EXPECT_FALSE(hestia->FilePlayerExist());  // still waiting on the reply
  Advance(1);
  busy = false;
  Frames(2);
  ASSERT_TRUE(hestia->FilePlayerExist());
  const engine::DateTime stamp = hestia->dataPlayer.TimeStamp();
  EXPECT_GE(stamp, hestia->GetTimestamp());
  // Init empties the records in memory, so the stamp compared below can only come from the file.
  hestia->Init();
  hestia->LoadDataPlayer();
  EXPECT_EQ(hestia->dataPlayer.TimeStamp(), stamp);
}

TEST_F(GaiaUploadTest, AnAdvertPausesAndResumesWithTheApplication) {
  adPlaying = true;
  // With nobody signed in no upload starts, which leaves the two advert calls on their own.
  loggedIn = false;
  engine->NotifyPause(true);
  engine->NotifyPause(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"pause", "resume"}));
}

}  // namespace
}  // namespace vastion
