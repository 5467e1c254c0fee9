// The daily challenge: one seed a day for everyone, results counted only when their taps replay
// to a finished board on that day's deal, lowest times first, one best and one reward a day.
#include <vector>

#include "Deal/Board.h"
#include "ServerFixture.h"

namespace pairly_test {
namespace {

constexpr std::int64_t kDayMs = 86'400'000;
constexpr int kCards = 24;  // the title's board

class DailyChallenge : public ServerTest {
 protected:
  nlohmann::json Today(const Player& player) {
    const Reply today = Post("/v1/daily/today", nlohmann::json::object(), player.ticket);
    EXPECT_EQ(today.status, 200) << today.body.dump();
    return today.body;
  }
  // The taps of a player who knows the board: each pair at its first try.
  static std::vector<int> PerfectTaps(std::int64_t seed) {
    deal::Random random(static_cast<std::uint64_t>(seed));
    const deal::Board board = deal::Board::Deal(kCards / 2, random);
    std::vector<int> taps;
    for (int i = 0; i < board.size(); ++i) {
      if (board.Partner(i) > i) taps.insert(taps.end(), {i, board.Partner(i)});
    }
    return taps;
  }
  Reply Submit(const Player& player, const std::string& day, std::int64_t timeMs, const std::vector<int>& taps,
               std::int64_t attempts = -1) {
    return Post("/v1/daily/submit",
                {{"Day", day},
                 {"TimeMs", timeMs},
                 {"Attempts", attempts >= 0 ? attempts : static_cast<std::int64_t>(taps.size() / 2)},
                 {"Taps", taps}},
                player.ticket);
  }
  nlohmann::json Top(const Player& asker) {
    return Post("/v1/leaderboard/get", {{"StatisticName", "DailyChallenge"}, {"MaxResultsCount", 10}}, asker.ticket)
        .body["Leaderboard"];
  }
};

TEST_P(DailyChallenge, EveryoneGetsTheDaysBoardAndTheQuickestRanksFirst) {
  const Player slow = NewPlayer();
  const Player quick = NewPlayer();
  ASSERT_EQ(Post("/v1/account/display-name", {{"DisplayName", "Quick"}}, quick.ticket).status, 200);
  const nlohmann::json today = Today(slow);
  EXPECT_EQ(today["Day"], "2024-03-12");
  EXPECT_EQ(today["Cards"], kCards);
  EXPECT_EQ(today["EndsAt"], "2024-03-13T00:00:00.000Z");
  EXPECT_TRUE(today["Best"].is_null());
  EXPECT_EQ(Today(quick)["Seed"], today["Seed"]) << "one board for everyone";
  const std::vector<int> taps = PerfectTaps(today["Seed"].get<std::int64_t>());
  const std::int64_t gold = Balance(slow, "GD");

  const Reply first = Submit(slow, "2024-03-12", 40'000, taps);
  ASSERT_EQ(first.status, 200) << first.body.dump();
  EXPECT_EQ(first.body["FirstFinish"], true);
  EXPECT_EQ(first.body["Position"], 0);
  EXPECT_EQ(first.body["Reward"]["Amount"], 50);
  EXPECT_EQ(Balance(slow, "GD"), gold + 50);
  ASSERT_EQ(Submit(quick, "2024-03-12", 20'000, taps).body["Position"], 0);

  const nlohmann::json top = Top(slow);
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[0]["PlayerId"], quick.id);
  EXPECT_EQ(top[0]["DisplayName"], "Quick");
  EXPECT_EQ(top[0]["StatValue"], 20'000);
  EXPECT_EQ(top[1]["PlayerId"], slow.id);
  EXPECT_TRUE(top[1]["DisplayName"].is_null());
  const Reply around =
      Post("/v1/leaderboard/around-player", {{"StatisticName", "DailyChallenge"}, {"MaxResultsCount", 3}}, slow.ticket);
  ASSERT_EQ(around.body["Leaderboard"].size(), 2u);
  EXPECT_EQ(around.body["Leaderboard"][1]["Position"], 1);

  // Further tries: a slower one keeps the best and pays nothing; a quicker one replaces it.
  const Reply slower = Submit(slow, "2024-03-12", 45'000, taps);
  EXPECT_EQ(slower.body["Improved"], false);
  EXPECT_EQ(slower.body["Best"]["TimeMs"], 40'000);
  EXPECT_TRUE(slower.body["Reward"].is_null());
  const Reply quicker = Submit(slow, "2024-03-12", 10'000, taps);
  EXPECT_EQ(quicker.body["Improved"], true);
  EXPECT_EQ(quicker.body["Position"], 0);
  EXPECT_EQ(Balance(slow, "GD"), gold + 50) << "one reward a day";
  EXPECT_EQ(Today(slow)["Best"]["TimeMs"], 10'000);
  EXPECT_EQ(Top(slow)[0]["PlayerId"], slow.id);

  // The next day: another board, an empty leaderboard, a reward again.
  clock->SetMs(kStartMs + kDayMs);
  const Player again = NewPlayer();
  const nlohmann::json tomorrow = Today(again);
  EXPECT_EQ(tomorrow["Day"], "2024-03-13");
  EXPECT_NE(tomorrow["Seed"], today["Seed"]);
  EXPECT_TRUE(Top(again).empty());
}

TEST_P(DailyChallenge, AFakedResultIsRefusedWithItsReasonAndNotListed) {
  const Player player = NewPlayer();
  const std::int64_t seed = Today(player)["Seed"];
  const std::vector<int> taps = PerfectTaps(seed);
  std::vector<int> missingPair(taps.begin(), taps.end() - 2);
  std::vector<int> foundPairAgain = taps;
  foundPairAgain.insert(foundPairAgain.begin() + 2, {taps[0], taps[1]});
  std::vector<int> offTheBoard = taps;
  offTheBoard[0] = kCards;
  std::vector<int> wrongSeed = PerfectTaps(seed + 1);
  struct Case {
    const char* what;
    std::string day;
    std::int64_t timeMs;
    std::vector<int> taps;
    std::int64_t attempts;
    int code;
  };
  const Case cases[] = {
      {"quicker than the taps can be made", "2024-03-12", 200 * 24 - 1, taps, 12, 4072},
      {"a pair left face down", "2024-03-12", 30'000, missingPair, 11, 4071},
      {"a found pair turned again", "2024-03-12", 30'000, foundPairAgain, 13, 4071},
      {"a card off the board", "2024-03-12", 30'000, offTheBoard, 12, 4071},
      {"another day's board", "2024-03-12", 30'000, wrongSeed, 12, 4071},
      {"fewer attempts than the taps make", "2024-03-12", 30'000, taps, 11, 4071},
      {"tomorrow", "2024-03-13", 30'000, taps, 12, 4070},
      {"the day before yesterday", "2024-03-10", 30'000, taps, 12, 4070},
      {"yesterday, long after it ended", "2024-03-11", 30'000, taps, 12, 4070},
      {"not a date", "12/03/2024", 30'000, taps, 12, 4001},
  };
  const std::int64_t gold = Balance(player, "GD");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Reply refused = Submit(player, c.day, c.timeMs, c.taps, c.attempts);
    EXPECT_EQ(refused.code(), c.code) << refused.body.dump();
    EXPECT_FALSE(refused.body.value("errorMessage", std::string()).empty());
  }
  EXPECT_TRUE(Top(player).empty());
  EXPECT_TRUE(Today(player)["Best"].is_null());
  EXPECT_EQ(Balance(player, "GD"), gold);
  // Nor can the game write the statistic itself.
  EXPECT_EQ(Post("/v1/statistics/update", {{"Statistics", {{{"StatisticName", "DailyChallenge"}, {"Value", 1}}}}},
                 player.ticket)
                .code(),
            4052);
  EXPECT_TRUE(Top(player).empty());
}

TEST_P(DailyChallenge, TheDayThatJustEndedCountsForAGraceMinute) {
  const Player inTime = NewPlayer();
  const Player late = NewPlayer();
  const std::vector<int> taps = PerfectTaps(Today(inTime)["Seed"]);
  const std::int64_t midnight = kStartMs - kStartMs % kDayMs + kDayMs;
  clock->SetMs(midnight + 30'000);
  const Reply counted = Submit(inTime, "2024-03-12", 30'000, taps);
  ASSERT_EQ(counted.status, 200) << counted.body.dump();
  EXPECT_EQ(counted.body["Position"], 0);
  clock->SetMs(midnight + 61'000);
  EXPECT_EQ(Submit(late, "2024-03-12", 30'000, taps).code(), 4070);
  EXPECT_TRUE(Top(late).empty()) << "yesterday's time is not on today's board";
}

PAIRLY_BOTH_BACKENDS(DailyChallenge);

}  // namespace
}  // namespace pairly_test
