// The progress record's JSON text is what the device file and the backend keep, and what an
// older or newer copy of the game must read: its form is fixed byte for byte. Reading is
// forgiving about case, missing and extra members, but a text that cannot be read at all must
// neither stop the game nor silently lose the progress it may still hold.

#include "Scripts/Managers/SaveManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "Scripts/Managers/AchievementsManager.h"
#include "Scripts/Managers/MissionsManager.h"
#include "Support/GameEngineFixture.h"
#include "Vastion/Hestia/Hestia.h"

namespace pairly {
namespace {

using vastion::Hestia;
namespace fs = std::filesystem;

// The parameters follow the column order of the mission table: stage, ID, pair, time, locked.
Mission MakeMission(int stage, int id, int pair, float time, bool locked) {
  Mission mission;
  mission.SetStage(stage);
  mission.SetMissionID(id);
  mission.SetLevelPair(pair);
  mission.SetTimeComplete(time);
  mission.SetIsLocked(locked);
  return mission;
}

// Targets and rewards are fixed, so tests vary only the identifier, the counter and the three
// states. The states are integers, not booleans: the JSON form writes them as 0 or 1, and a value
// of 2 is read back as well.
Achieve MakeAchieve(std::string id, int counter, std::array<int, 3> states) {
  Achieve achieve;
  achieve.SetIDAchievements(std::move(id));
  achieve.SetCurrentMilestone(counter);
  achieve.SetIsTarget1Complete(states[0]);
  achieve.SetIsTarget2Complete(states[1]);
  achieve.SetIsTarget3Complete(states[2]);
  achieve.SetTarget1(1000);
  achieve.SetTarget2(5000);
  achieve.SetTarget3(20000);
  achieve.SetReward1(100);
  achieve.SetReward2(300);
  achieve.SetReward3(1000);
  return achieve;
}

// A player some way into the game, with a value of every kind the form knows.
DataPlayerBase PlayedRecord() {
  DataPlayerBase record;
  record.SetSeasonalClaimable(1);
  // The times are chosen for their text: 2.0 has to keep its decimal point, and 0.2 and 1.3 have
  // no exact float.
  record.SetDataMissionPlayer(
      {MakeMission(1, 1, 2, 0.2f, false), MakeMission(1, 2, 3, 2.0f, true), MakeMission(2, 13, 20, 1.3f, true)});
  record.SetDataAchievements({MakeAchieve("ACH1", 1500, {1, 0, 0})});
  record.SetEventSaved(vastion::Enums::EventsType::SEASONAL_EVENT_HALLOWEN);
  record.SetBackCard(EnumsGame::BackCardImage::BC_EVENT_OCEAN);
  record.SetBackgroundAP(EnumsGame::BackgroundAPImage::BG_WOOD);
  return record;
}

// The text of PlayedRecord, used both as expected output and as input, so the two must be changed
// together. Enumerations appear as their numbers: 6 for the event, 25 for the card back, 4 for the
// background.
constexpr const char* PlayedJson =
    R"({"SeasonalClaimable":1,"DataMissionPlayer":[)"
    R"({"Stage":1,"MissionID":1,"LevelPair":2,"TimeComplete":0.2,"IsLocked":false},)"
    R"({"Stage":1,"MissionID":2,"LevelPair":3,"TimeComplete":2.0,"IsLocked":true},)"
    R"({"Stage":2,"MissionID":13,"LevelPair":20,"TimeComplete":1.3,"IsLocked":true}],)"
    R"("DataAchievements":[{"IDAchievements":"ACH1","CurrentMilestone":1500,"IsTarget1Complete":1,)"
    R"("IsTarget2Complete":0,"IsTarget3Complete":0,"Target1":1000,"Target2":5000,"Target3":20000,)"
    R"("Reward1":100,"Reward2":300,"Reward3":1000}],"EventSaved":6,"BackCard":25,"BackgroundAP":4})";

// A list without entries is written as null, not as an empty array.
constexpr const char* EmptyJson =
    R"({"SeasonalClaimable":0,"DataMissionPlayer":null,"DataAchievements":null,)"
    R"("EventSaved":0,"BackCard":0,"BackgroundAP":0})";

TEST(ProgressJson, WritesEveryMemberInOrderWithoutSpaces) {
  EXPECT_EQ(SaveManager::ToJson(PlayedRecord()), PlayedJson);
  EXPECT_EQ(SaveManager::ToJson(DataPlayerBase()), EmptyJson);
}

TEST(ProgressJson, WritesATimeLimitAsTheShortestTextThatReadsBack) {
  struct Case {
    float time;
    const char* text;
  };
  // The text always has a decimal point or an exponent, so 2 becomes 2.0. Very large and very
  // small values take the exponent form, with its sign and at least two digits, as in 1e-07. The
  // float nearest 1.3 is not exactly 1.3, yet 1.3 is enough to read the same float back.
  const Case cases[] = {
      {1.3f, "1.3"},    {2.0f, "2.0"},    {0.5f, "0.5"},
      {0.1f, "0.1"},    {10.0f, "10.0"},  {1.45f, "1.45"},
      {0.0f, "0.0"},    {-0.5f, "-0.5"},  {16777216.0f, "16777216.0"},
      {1e10f, "1e+10"}, {1e-7f, "1e-07"}, {3.4028235e38f, "3.4028235e+38"},
  };
  for (const auto& [time, text] : cases) {
    // All other members keep a new record's values, so the expected text differs between the cases
    // only in the time.
    DataPlayerBase record;
    record.SetDataMissionPlayer({MakeMission(1, 1, 2, time, false)});
    const std::string expected =
        std::string(R"({"SeasonalClaimable":0,"DataMissionPlayer":[{"Stage":1,"MissionID":1,)") +
        R"("LevelPair":2,"TimeComplete":)" + text +
        R"(,"IsLocked":false}],"DataAchievements":null,"EventSaved":0,"BackCard":0,"BackgroundAP":0})";
    EXPECT_EQ(SaveManager::ToJson(record), expected) << "time " << text;
  }
}

TEST(ProgressJson, EveryFiniteTimeLimitReadsBackToTheSameFloat) {
  // Every limit the table's notation can write (0.0 to 30.5), then floats of every magnitude.
  std::vector<float> times;
  // Counts in whole tenths and divides once, so no rounding error builds up: 13 / 10 gives the
  // float nearest 1.3, the same one that the text 1.3 reads as.
  for (int tenths = 0; tenths <= 305; ++tenths) times.push_back(static_cast<float>(tenths) / 10.0f);
  // The fixed seed gives the same sequence on every run, so a failing value can be reproduced.
  std::mt19937 bits(20240501);
  // Random bit patterns taken as floats spread over all exponents and both signs, which evenly
  // drawn numbers would not do.
  for (int i = 0; i < 2000; ++i) times.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(bits())));
  // The extremes: the largest is written as a text just above it.
  for (const float extreme : {std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                              std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min()}) {
    times.push_back(extreme);
  }
  for (const float time : times) {
    // Some random patterns are infinities or not a number. JSON has no number for those, so they
    // are passed over.
    if (!std::isfinite(time)) continue;
    DataPlayerBase record;
    record.SetDataMissionPlayer({MakeMission(1, 1, 2, time, false)});
    const auto read = SaveManager::FromJson(SaveManager::ToJson(record));
    ASSERT_TRUE(read);
    // Compares the bits, because == would accept 0.0 for -0.0.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(read->DataMissionPlayer().at(0).TimeComplete()),
              std::bit_cast<std::uint32_t>(time))
        << SaveManager::ToJson(record);
  }
}

TEST(ProgressJson, ReadsBackWhatItWrote) {
  const auto read = SaveManager::FromJson(PlayedJson);
  ASSERT_TRUE(read);
  // Checked in both directions: the text gives the record, and the record gives the same text
  // again, byte for byte.
  EXPECT_EQ(*read, PlayedRecord());
  EXPECT_EQ(SaveManager::ToJson(*read), PlayedJson);
}

TEST(ProgressJson, MatchesMemberNamesWithoutRegardToCase) {
  // The names are in mixed case at every level, in the record itself and inside the entries of
  // both lists. The first achievement state is 2, which must come through unchanged and not be
  // reduced to 1.
  const auto read = SaveManager::FromJson(
      R"({"seasonalclaimable":2,"DATAMISSIONPLAYER":[{"stage":3,"missionId":40,"LEVELPAIR":9,"timecomplete":1.1,)"
      R"("isLOCKED":true}],"dataAchievements":[{"idachievements":"ACH4","currentmilestone":3,"istarget1complete":2,)"
      R"("ISTARGET2COMPLETE":1,"isTarget3Complete":0,"target1":1,"TARGET2":3,"Target3":6,"reward1":5,"REWARD2":6,)"
      R"("Reward3":7}],"eventsaved":2,"backcard":3,"BACKGROUNDAP":5})");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->SeasonalClaimable(), 2);
  EXPECT_EQ(read->DataMissionPlayer(), std::vector<Mission>{MakeMission(3, 40, 9, 1.1f, true)});
  ASSERT_EQ(read->DataAchievements().size(), 1U);
  const Achieve& achieve = read->DataAchievements()[0];
  EXPECT_EQ(achieve.IDAchievements(), "ACH4");
  EXPECT_EQ(achieve.CurrentMilestone(), 3);
  EXPECT_EQ(achieve.IsTarget1Complete(), 2);
  EXPECT_EQ(achieve.IsTarget2Complete(), 1);
  EXPECT_EQ(achieve.Target2(), 3);
  EXPECT_EQ(achieve.Reward3(), 7);
  EXPECT_EQ(read->EventSaved(), vastion::Enums::EventsType::SEASONAL_EVENT_CHRISTMAS);
  EXPECT_EQ(read->BackCard(), EnumsGame::BackCardImage::BC_RED);
  EXPECT_EQ(read->BackgroundAP(), EnumsGame::BackgroundAPImage::BG_COMIC);
}

TEST(ProgressJson, MissingMembersKeepANewRecordsValuesAndOthersAreSkipped) {
  // An object without members is still a valid record, unlike the empty text, which is refused
  // further down.
  const auto empty = SaveManager::FromJson("{}");
  ASSERT_TRUE(empty);
  EXPECT_EQ(*empty, DataPlayerBase());

  // The unknown member holds an array and an object within it, so the reader has to skip a whole
  // nested value, not just one token. Another unknown member sits inside a mission.
  const auto partial = SaveManager::FromJson(
      R"({"Extra":{"deep":[1,{"x":null}]},"BackCard":3,"DataMissionPlayer":[{"MissionID":5,"Unknown":"x"}]})");
  ASSERT_TRUE(partial);
  EXPECT_EQ(partial->BackCard(), EnumsGame::BackCardImage::BC_RED);
  EXPECT_EQ(partial->SeasonalClaimable(), 0);
  EXPECT_EQ(partial->BackgroundAP(), EnumsGame::BackgroundAPImage::NO_DEFINED);
  // The mission named only its ID, so the remaining members have the values of a new mission:
  // zeros and not locked.
  EXPECT_EQ(partial->DataMissionPlayer(), std::vector<Mission>{MakeMission(0, 5, 0, 0.0f, false)});
  // No achievements member: the record has none, and writes them back as absent.
  EXPECT_TRUE(partial->DataAchievements().empty());
  EXPECT_NE(SaveManager::ToJson(*partial).find(R"("DataAchievements":null)"), std::string::npos);
}

TEST(ProgressJson, NullListsAndNullKeysAreEmpty) {
  // Null is accepted for the two lists and for the achievement's text key. For numbers and for
  // entries of a list it is refused, as the texts further down show.
  const auto read =
      SaveManager::FromJson(R"({"DataMissionPlayer":null,"DataAchievements":[{"IDAchievements":null,"Target1":4}]})");
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->DataMissionPlayer().empty());
  ASSERT_EQ(read->DataAchievements().size(), 1U);
  EXPECT_EQ(read->DataAchievements()[0].IDAchievements(), "");
  EXPECT_EQ(read->DataAchievements()[0].Target1(), 4);
}

TEST(ProgressJson, EnumerationValuesOutsideTheListAreKeptAsTheyStand) {
  // Neither number belongs to a listed enumerator. Keeping them means that a record written by a
  // copy of the game with more entries survives being read and written here.
  const auto read = SaveManager::FromJson(R"({"EventSaved":77,"BackCard":-3})");
  ASSERT_TRUE(read);
  EXPECT_EQ(static_cast<int>(read->EventSaved()), 77);
  EXPECT_EQ(static_cast<int>(read->BackCard()), -3);
  EXPECT_NE(SaveManager::ToJson(*read).find(R"("EventSaved":77,"BackCard":-3,)"), std::string::npos);
}

TEST(ProgressJson, RefusesTextThatIsNoProgressRecord) {
  // A text is refused as a whole, even when only one member is wrong: a root that is no object, a
  // member of the wrong kind, a fraction or an integer beyond 32 bits where an int is stored, a
  // time too large for a float, or anything after the closing brace.
  const char* texts[] = {
      "",
      "not json",
      R"({"SeasonalClaimable":1,"DataMi)",  // cut short
      "[]",
      "null",
      "42",
      R"({"BackCard":"1"})",
      R"({"BackCard":null})",
      R"({"SeasonalClaimable":1.5})",
      R"({"SeasonalClaimable":2147483648})",
      R"({"SeasonalClaimable":-2147483649})",
      R"({"DataMissionPlayer":{}})",
      R"({"DataMissionPlayer":[1]})",
      R"({"DataMissionPlayer":[null]})",
      R"({"DataMissionPlayer":[{"IsLocked":1}]})",
      R"({"DataMissionPlayer":[{"TimeComplete":"1.3"}]})",
      R"({"DataMissionPlayer":[{"TimeComplete":1e300}]})",
      R"({"DataMissionPlayer":[{"TimeComplete":3.40282357e38}]})",  // rounds to no finite float
      R"({"DataAchievements":[{"IDAchievements":1}]})",
      R"({"DataAchievements":[{"Target1":true}]})",
      R"({"BackCard":1} trailing)",
  };
  for (const char* text : texts) EXPECT_FALSE(SaveManager::FromJson(text)) << text;
}

TEST(ProgressJson, ExtremeIntegersReadBack) {
  // The two ends of the 32-bit range are accepted. One step beyond either end, 2147483648 or
  // -2147483649, is among the refused texts.
  const auto read = SaveManager::FromJson(R"({"SeasonalClaimable":-2147483648,"BackCard":2147483647})");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->SeasonalClaimable(), INT32_MIN);
  EXPECT_EQ(static_cast<std::int32_t>(read->BackCard()), INT32_MAX);
}

// The manager on a running engine, with small master tables and a fresh private folder.
class SaveManagerTest : public testsupport::GameEngineFixture {
 protected:
  void SetUp() override {
    GameEngineFixture::SetUp();
    StartRun();
  }

  // A new start of the game on this device: managers and master tables as first loading
  // leaves them.
  void StartRun() {
    StartEngine();
    context->hestia().Init();
    context->missions().Init();
    context->missions().LoadDataMaster({"missions", "stage;ID;pair;time;locked\n1;1;2;0.2;0\n1;2;3;0.3;1\n"});
    context->achievements().Init();
    context->achievements().LoadDataMaster({"achievements", "ID;t1;t2;t3;r1;r2;r3\nACH2;1;5;10;50;100;200\n"});
    context->save().Init();
  }

  SaveManager& Save() { return context->save(); }
  vastion::DataPlayer& Local() { return context->hestia().dataPlayer; }

  // The custom files that keep unreadable progress texts.
  std::vector<std::string> KeptFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dataDir)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(SaveManager::UNREADABLE_PROGRESS_PREFIX)) names.push_back(name);
    }
    // A directory is listed in no fixed order, so the names are sorted to give a stable result.
    std::sort(names.begin(), names.end());
    return names;
  }
};

// The new player that the small tables of StartRun lead to. Card back and background are 1 here,
// while a bare DataPlayerBase has 0 for both, so the two kinds of empty record can be told apart.
constexpr const char* DefaultJson =
    R"({"SeasonalClaimable":0,"DataMissionPlayer":[)"
    R"({"Stage":1,"MissionID":1,"LevelPair":2,"TimeComplete":0.2,"IsLocked":false},)"
    R"({"Stage":1,"MissionID":2,"LevelPair":3,"TimeComplete":0.3,"IsLocked":true}],)"
    R"("DataAchievements":[{"IDAchievements":"ACH2","CurrentMilestone":0,"IsTarget1Complete":0,"IsTarget2Complete":0,)"
    R"("IsTarget3Complete":0,"Target1":1,"Target2":5,"Target3":10,"Reward1":50,"Reward2":100,"Reward3":200}],)"
    R"("EventSaved":0,"BackCard":1,"BackgroundAP":1})";

TEST_F(SaveManagerTest, InitGivesARecordOfZerosAndNoLists) {
  // Filled first, so that the check shows Init clearing old progress and not just leaving an empty
  // record alone.
  Save().playerData = PlayedRecord();
  Save().Init();
  EXPECT_EQ(Save().playerData, DataPlayerBase());
}

TEST_F(SaveManagerTest, ANewPlayerStartsFromTheMasterTables) {
  Save().DefaultPlayerData();
  EXPECT_EQ(SaveManager::ToJson(Save().playerData), DefaultJson);
  EXPECT_EQ(Save().playerData.DataMissionPlayer(), context->missions().masterDataMissions);
  EXPECT_EQ(Save().playerData.DataAchievements(), context->achievements().masterDataAchievements);
}

// Progress goes into the player's copy only: the master tables stay as shipped, so a reset in
// the same run gives a fresh campaign rather than handing the progress back.
TEST_F(SaveManagerTest, ProgressNeverReachesTheMasterTables) {
  Save().DefaultPlayerData();
  Save().playerData.DataMissionPlayer()[1].SetIsLocked(false);
  Save().playerData.DataAchievements()[0].SetCurrentMilestone(7);
  EXPECT_TRUE(context->missions().masterDataMissions[1].IsLocked());
  EXPECT_EQ(context->achievements().masterDataAchievements[0].CurrentMilestone(), 0);

  Save().DefaultPlayerData();
  EXPECT_EQ(SaveManager::ToJson(Save().playerData), DefaultJson);
}

TEST_F(SaveManagerTest, NoProgressTextGivesANewPlayerAndItsTextWithoutWritingTheFile) {
  for (const std::optional<std::string>& text : {std::optional<std::string>(), std::optional<std::string>("")}) {
    Local().SetJsonData(text);
    Save().Init();
    Save().LoadPlayerData();
    EXPECT_EQ(SaveManager::ToJson(Save().playerData), DefaultJson);
    EXPECT_EQ(Local().JsonData(), std::optional<std::string>(DefaultJson));
    EXPECT_FALSE(context->hestia().FilePlayerExist());
  }
}

TEST_F(SaveManagerTest, AStoredProgressTextIsReadAsItStands) {
  Local().SetJsonData(PlayedJson);
  Save().LoadPlayerData();
  EXPECT_EQ(Save().playerData, PlayedRecord());
  // Reading leaves a good text untouched: it is not written anew, and no copy is set aside.
  EXPECT_EQ(Local().JsonData(), std::optional<std::string>(PlayedJson));
  EXPECT_TRUE(KeptFiles().empty());
}

TEST_F(SaveManagerTest, UpdateWritesTheTextAndTheFileAndNothingElse) {
  const auto stamp = engine::DateTime::FromCivil(2024, 2, 3, 4, 5, 6, 0, engine::DateTimeKind::Utc);
  Local().SetTimeStamp(stamp);
  Local().SetTutorialComplete(true);
  Save().playerData = PlayedRecord();
  Save().UpdatePlayerData();
  EXPECT_EQ(Local().JsonData(), std::optional<std::string>(PlayedJson));

  StartRun();
  context->hestia().LoadDataPlayer();
  EXPECT_EQ(Local().JsonData(), std::optional<std::string>(PlayedJson));
  EXPECT_EQ(Local().TimeStamp(), stamp);
  EXPECT_TRUE(Local().TutorialComplete());
  Save().LoadPlayerData();
  EXPECT_EQ(Save().playerData, PlayedRecord());
}

// What travels online under "PLAYER_DATA": the progress text inside the player record's string.
TEST_F(SaveManagerTest, TheOnlineFormCarriesTheProgressTextAsAString) {
  Save().playerData.SetDataAchievements({MakeAchieve("ACH6", 1, {1, 0, 0})});
  Save().UpdatePlayerData();
  Local().SetTimeStamp(engine::DateTime::FromCivil(2024, 5, 4, 3, 2, 1, 0, engine::DateTimeKind::Utc));
  // The progress is a string within the outer JSON, not a nested object, so its quotes are
  // escaped. A reader has to parse twice.
  EXPECT_EQ(
      Local().ToJson(),
      R"({"TutorialComplete":false,"TimeStamp":"2024-05-04T03:02:01.0000000Z","JsonData":)"
      R"("{\"SeasonalClaimable\":0,\"DataMissionPlayer\":null,\"DataAchievements\":[{\"IDAchievements\":\"ACH6\",)"
      R"(\"CurrentMilestone\":1,\"IsTarget1Complete\":1,\"IsTarget2Complete\":0,\"IsTarget3Complete\":0,)"
      R"(\"Target1\":1000,\"Target2\":5000,\"Target3\":20000,\"Reward1\":100,\"Reward2\":300,\"Reward3\":1000}],)"
      R"(\"EventSaved\":0,\"BackCard\":0,\"BackgroundAP\":0}"})");
  // Undoes the two layers in turn: first the player record, then the progress text within it.
  const auto back = vastion::DataPlayer::FromJson(Local().ToJson());
  ASSERT_TRUE(back && back->JsonData());
  EXPECT_EQ(SaveManager::FromJson(*back->JsonData()), Save().playerData);
}

// An unreadable progress text: the player goes on with a new player's progress, and the text is
// kept whole in a custom file (and logged), so whatever progress it holds can still be had.
TEST_F(SaveManagerTest, AnUnreadableTextIsKeptAsideAndTheGameGoesOnWithANewPlayer) {
  const std::string broken = R"({"SeasonalClaimable":1,"DataMissionPlayer":[{"Stage":1,"Missi)";
  Local().SetJsonData(broken);
  testing::internal::CaptureStderr();
  Save().LoadPlayerData();
  const std::string log = testing::internal::GetCapturedStderr();

  EXPECT_EQ(SaveManager::ToJson(Save().playerData), DefaultJson);
  EXPECT_EQ(Local().JsonData(), std::optional<std::string>(DefaultJson));
  const auto kept = KeptFiles();
  ASSERT_EQ(kept.size(), 1U);
  EXPECT_EQ(context->hestia().LoadDataCustom(kept[0]), broken);
  EXPECT_NE(log.find("could not be read"), std::string::npos) << log;
  EXPECT_NE(log.find(kept[0]), std::string::npos) << log;

  // A second unreadable text in the same second keeps its own copy.
  Local().SetJsonData("also broken");
  testing::internal::CaptureStderr();
  Save().LoadPlayerData();
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(KeptFiles().size(), 2U);
}

// With nowhere to keep a copy, the unreadable text stays in the player record, so it is neither
// dropped from the device nor replaced online until new progress is actually saved.
TEST_F(SaveManagerTest, AnUnreadableTextThatCannotBeKeptStaysInThePlayerRecord) {
  const fs::path blocked = dataDir / "not-a-folder";
  std::ofstream(blocked) << "x";
  context->hestia().UseFolder(blocked / "inside");
  Local().SetJsonData("{broken");
  testing::internal::CaptureStderr();
  Save().LoadPlayerData();
  const std::string log = testing::internal::GetCapturedStderr();

  EXPECT_EQ(SaveManager::ToJson(Save().playerData), DefaultJson);
  EXPECT_EQ(Local().JsonData(), std::optional<std::string>("{broken"));
  EXPECT_NE(log.find("could not be kept"), std::string::npos) << log;
}

}  // namespace
}  // namespace pairly
