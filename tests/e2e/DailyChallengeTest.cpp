// The daily challenge played through the real screens on two devices against one service: the
// same board for both on the same day, both times on the day's leaderboard in order, faked
// results refused and not listed, and a new board the next day.
#include "Deal/Board.h"
#include "OnlineGame.h"
#include "Scripts/Managers/DailyChallengeManager.h"
#include "Server/ServerProcess.h"

namespace e2e {
namespace {

constexpr const char* kMonday = "2027-01-04T10:00";
constexpr const char* kTuesday = "2027-01-05T10:00";

class DailyChallengeTest : public OnlineGameTest {
 protected:
  pairly::DailyChallengeManager& Daily() { return context->dailyChallenge(); }
  // Home → the challenge's screen, once it shows the day's challenge and leaderboard.
  void OpenChallenge() {
    Play("wait-screen Home");
    ASSERT_TRUE(FramesUntil([this] { return Daily().today.has_value(); })) << "Home asks for today's challenge";
    EXPECT_TRUE(Visible("btnDailyChallenge/imgDailyChallengeMark")) << "marked while today's is not played";
    Daily().top.clear();
    Play("tap btnDailyChallenge\nwait-screen DailyChallenge");
    ASSERT_TRUE(FramesUntil([this] { return Text("txtBoard").find("24") != std::string::npos && Text("txtNext") != ""; }));
    Frames(3);
  }
  // Plays the day's board, `pause` seconds between pairs, and reads the result's answer.
  std::string PlayTheBoard(double pause) {
    Play("tap btnPlay\nwait-screen APCampaign");
    board = Board();
    pairly::APCampaign& match = *engine->world().FindComponent<pairly::APCampaign>();
    const int dealt = static_cast<int>(context->actionPhase().GetCardsObject().size());
    std::vector<bool> done(static_cast<std::size_t>(dealt));
    // A miss first, as a player makes one: the service replays it too.
    const int miss = std::stoi(match.cards[0]->pairNameCard.substr(4)) == 1 ? 2 : 1;
    Play("tap cards[0]\ntap cards[" + std::to_string(miss) + "]");
    Advance(pause);
    for (int i = 0; i < dealt; ++i) {
      if (done[static_cast<std::size_t>(i)]) continue;
      const int partner = std::stoi(match.cards[static_cast<std::size_t>(i)]->pairNameCard.substr(4));
      done[static_cast<std::size_t>(i)] = done[static_cast<std::size_t>(partner)] = true;
      Play("tap cards[" + std::to_string(i) + "]\ntap cards[" + std::to_string(partner) + "]");
      Advance(pause);
    }
    Play("wait-popup POPUP_RESULT");
    EXPECT_TRUE(FramesUntil([this] { return Daily().lastResult.has_value(); }));
    Frames(2);
    const std::string answer = Text("popupResult/objWin/txtReward");
    Daily().top.clear();
    Play("tap btnOKWin\nwait-screen DailyChallenge");
    EXPECT_TRUE(FramesUntil([this] { return !Daily().top.empty(); }));
    Frames(3);
    return answer;
  }
  // Each card's partner, as the board dealt it.
  std::string Board() const {
    std::string text;
    for (const pairly::Card& card : context->actionPhase().GetCardsObject()) text += card.pairNameCard + ",";
    return text;
  }
  std::string board;
};

TEST_F(DailyChallengeTest, TwoDevicesShareTheDaysBoardAndItsLeaderboardAndTheNextDayBringsAnother) {
  SetServiceClock(kMonday);
  FirstStart(kMonday);
  OpenChallenge();
  EXPECT_EQ(Text("txtDayTurns"), "The day turns at 00:00 UTC.");
  const std::string next = Text("txtNext");
  EXPECT_TRUE(next == "Next challenge in 14:00:00" || next.rfind("Next challenge in 13:59:", 0) == 0) << next;
  EXPECT_EQ(Text("txtBest"), "You have not finished today's board yet.");
  EXPECT_TRUE(Visible("panelTop/txtEmpty"));
  const std::int32_t energy = ServiceBalance("EG");
  const std::int32_t gold = ServiceBalance("GD");
  const std::string quick = PlayTheBoard(0.5);
  EXPECT_EQ(quick, "Rank 1 today  -  First finish today: +50 gold");
  const std::string mondayBoard = board;
  EXPECT_EQ(ServiceBalance("EG"), energy) << "no energy spent";
  EXPECT_EQ(ServiceBalance("GD"), gold + 50);
  EXPECT_EQ(Text("txtRank"), "Your rank today: 1");
  const std::string firstId = playerId;

  // Another device, another player: the same board, a slower time, the second row.
  LaunchOtherDevice("second", kMonday);
  PlayFirstStart();
  OpenChallenge();
  EXPECT_EQ(PlayTheBoard(1.0), "Rank 2 today  -  First finish today: +50 gold");
  EXPECT_EQ(board, mondayBoard) << "one board for every player that day";
  EXPECT_EQ(Text("txtRank"), "Your rank today: 2");
  EXPECT_TRUE(Visible("rowsTop[0]"));
  EXPECT_TRUE(Visible("rowsTop[1]"));
  EXPECT_FALSE(Visible("rowsTop[2]"));
  EXPECT_EQ(Text("rowsTop[0]").rfind("1. Player ", 0), 0u) << Text("rowsTop[0]");
  EXPECT_EQ(Text("rowsTop[1]").rfind("2. Player ", 0), 0u) << Text("rowsTop[1]");
  EXPECT_EQ(Text("rowsAround[1]"), Text("rowsTop[1]")) << "the player among those around them";
  EXPECT_EQ(Daily().top[0].PlayerId, firstId);

  // A try that beats the player's own best moves them up; the day's first pays once.
  EXPECT_EQ(PlayTheBoard(0.45), "Rank 1 today  -  New best of the day!");
  EXPECT_EQ(Text("txtRank"), "Your rank today: 1");

  // Faked results from a third player straight to the service: refused with reasons, not listed.
  server::HttpClient raw = Raw();
  auto signIn = raw.Post("/v1/auth/device", {{"AndroidDeviceId", "cheater"}, {"CreateAccount", true}});
  ASSERT_TRUE(signIn.ok());
  const std::string ticket = signIn->Json()["SessionTicket"];
  const std::int64_t seed = raw.Post("/v1/daily/today", nlohmann::json::object(), ticket)->Json()["Seed"];
  deal::Random random(static_cast<std::uint64_t>(seed));
  const deal::Board plain = deal::Board::Deal(12, random);
  std::vector<int> taps;
  for (int i = 0; i < plain.size(); ++i) {
    if (plain.Partner(i) > i) taps.insert(taps.end(), {i, plain.Partner(i)});
  }
  struct Fake {
    const char* what;
    const char* day;
    int timeMs;
    std::vector<int> taps;
    int code;
  };
  const Fake fakes[] = {{"too fast", "2027-01-04", 1000, taps, 4072},
                        {"wrong taps", "2027-01-04", 9000, std::vector<int>(taps.rbegin(), taps.rend() - 2), 4071},
                        {"another day", "2027-01-03", 9000, taps, 4070}};
  for (const Fake& fake : fakes) {
    SCOPED_TRACE(fake.what);
    auto refused = raw.Post("/v1/daily/submit",
                            {{"Day", fake.day}, {"TimeMs", fake.timeMs}, {"Attempts", fake.taps.size() / 2}, {"Taps", fake.taps}},
                            ticket);
    ASSERT_TRUE(refused.ok());
    EXPECT_EQ(refused->Json()["code"], fake.code) << refused->body;
  }
  Play("back\nwait-screen Home\ntap btnDailyChallenge\nwait-screen DailyChallenge");
  ASSERT_TRUE(FramesUntil([this] { return Daily().top.size() == 2; }));
  Frames(3);
  EXPECT_FALSE(Visible("rowsTop[2]")) << "no faked time is listed";

  // The next day: a new board, an empty leaderboard, the mark again.
  SetServiceClock(kTuesday);
  Restart(kTuesday);
  OpenChallenge();
  EXPECT_TRUE(Visible("panelTop/txtEmpty"));
  EXPECT_EQ(Text("txtBest"), "You have not finished today's board yet.");
  PlayTheBoard(0.5);
  EXPECT_NE(board, mondayBoard) << "a new board each day";
}

// The same against a standalone service, a program of its own with its own database, as a
// deployment runs it. Its clock is the real one, so the day is today's.
TEST_F(DailyChallengeTest, TwoDevicesOnAStandaloneServiceShareTheBoardAndItsLeaderboard) {
  const std::string folder = dataDir.string() + "-standalone";
  std::filesystem::create_directories(folder);
  otherDevices.push_back(folder);
  pairly_test::ServerProcess program({"--data-dir", folder, "--listen", "127.0.0.1:0"});
  ASSERT_GT(program.port(), 0) << program.firstLine();
  const std::string url = "http://127.0.0.1:" + std::to_string(program.port());
  auto device = [this, &url](const std::string& name) {
    const std::filesystem::path deviceDir = dataDir.string() + "-" + name;
    std::filesystem::create_directories(deviceDir);
    otherDevices.push_back(deviceDir);
    LaunchGame(kMonday, [deviceDir, url](pairly::GameOptions& options) {
      options.dataDir = deviceDir.string();
      options.backendUrl = url;
    });
    PlayFirstStart();
  };
  device("standalone-first");
  OpenChallenge();
  EXPECT_EQ(PlayTheBoard(0.5), "Rank 1 today  -  First finish today: +50 gold");
  const std::string firstBoard = board;
  device("standalone-second");
  OpenChallenge();
  EXPECT_EQ(PlayTheBoard(1.0), "Rank 2 today  -  First finish today: +50 gold");
  EXPECT_EQ(board, firstBoard);
  EXPECT_EQ(Text("txtRank"), "Your rank today: 2");
  EXPECT_TRUE(Visible("rowsTop[1]"));
  EXPECT_FALSE(Visible("rowsTop[2]"));

  // A faked result: refused, and the board still lists the two.
  server::HttpClient raw("127.0.0.1", program.port());
  auto signIn = raw.Post("/v1/auth/device", {{"AndroidDeviceId", "cheater"}, {"CreateAccount", true}});
  ASSERT_TRUE(signIn.ok());
  const std::string ticket = signIn->Json()["SessionTicket"];
  const std::string day = raw.Post("/v1/daily/today", nlohmann::json::object(), ticket)->Json()["Day"];
  auto refused = raw.Post("/v1/daily/submit", {{"Day", day}, {"TimeMs", 9000}, {"Attempts", 1}, {"Taps", {0, 1}}}, ticket);
  ASSERT_TRUE(refused.ok());
  EXPECT_EQ(refused->Json()["code"], 4071) << refused->body;
  auto top = raw.Post("/v1/leaderboard/get", {{"StatisticName", "DailyChallenge"}}, ticket);
  ASSERT_TRUE(top.ok());
  EXPECT_EQ(top->Json()["Leaderboard"].size(), 2u);
  driver.reset();
  engine.reset();  // the game's client goes before the service
  EXPECT_EQ(program.End(), 0);
}

TEST_F(DailyChallengeTest, OfflineTheButtonIsOff) {
  FirstStart(kMonday);
  LaunchGame(kMonday, [](pairly::GameOptions& options) { options.offline = true; });
  Play("wait-screen Home");
  auto* button = Find("btnDailyChallenge")->GetComponent<engine::Button>();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->interactable);
  EXPECT_FALSE(Visible("btnDailyChallenge/imgDailyChallengeMark"));
}

}  // namespace
}  // namespace e2e
