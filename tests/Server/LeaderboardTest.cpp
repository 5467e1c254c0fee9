// The "LeaderboardEvent" statistic: best value kept, rows from a position and around a player,
// and a fresh board each month with the next reset announced.
#include "ServerFixture.h"

namespace pairly_test {
namespace {

class Leaderboard : public ServerTest {
 protected:
  // Passes the answer back unchecked, so a caller that relies on the score being stored has to
  // assert the status itself.
  Reply Score(const Player& player, std::int64_t value) {
    return Post("/v1/statistics/update", {{"Statistics", {{{"StatisticName", "LeaderboardEvent"}, {"Value", value}}}}},
                player.ticket);
  }
  // start counts from 0: Board(asker, 1, 1) asks for the second-best row alone.
  Reply Board(const Player& asker, std::int64_t start, std::int64_t count) {
    return Post("/v1/leaderboard/get",
                {{"StatisticName", "LeaderboardEvent"}, {"StartPosition", start}, {"MaxResultsCount", count}},
                asker.ticket);
  }
};

TEST_P(Leaderboard, RowsComeBestFirstWithProfilesAndTheNextReset) {
  std::vector<Player> players;
  for (int i = 0; i < 3; ++i) players.push_back(NewPlayer());
  ASSERT_EQ(Post("/v1/account/display-name", {{"DisplayName", "Top"}}, players[1].ticket).status, 200);
  // The scores are given out of rank, 10, 30, 20, so a board in order of sign-up or of update
  // would fail the checks below.
  ASSERT_EQ(Score(players[0], 10).status, 200);
  ASSERT_EQ(Score(players[1], 30).status, 200);
  ASSERT_EQ(Score(players[2], 20).status, 200);
  ASSERT_EQ(Score(players[1], 5).status, 200) << "a lower value does not replace the best";
  const Reply board = Board(players[0], 0, 10);
  ASSERT_EQ(board.status, 200) << board.body.dump();
  ASSERT_EQ(board.body["Leaderboard"].size(), 3u);
  const auto& first = board.body["Leaderboard"][0];
  EXPECT_EQ(first["PlayerId"], players[1].id);
  EXPECT_EQ(first["StatValue"], 30);
  EXPECT_EQ(first["Position"], 0);
  EXPECT_EQ(first["DisplayName"], "Top");
  EXPECT_EQ(first["Profile"]["DisplayName"], "Top");
  EXPECT_EQ(board.body["Leaderboard"][2]["PlayerId"], players[0].id);
  // The board is reset at midnight UTC on the first of the next month; the test clock starts in
  // March 2024.
  EXPECT_EQ(board.body["NextReset"], "2024-04-01T00:00:00.000Z");
  const Reply page = Board(players[0], 1, 1);
  ASSERT_EQ(page.body["Leaderboard"].size(), 1u);
  EXPECT_EQ(page.body["Leaderboard"][0]["Position"], 1);
  // In the order 30, 20, 10 the row at position 1 is the 20 of players[2]. Position is the place
  // on the whole board, not within the page.
  EXPECT_EQ(page.body["Leaderboard"][0]["PlayerId"], players[2].id);
}

TEST_P(Leaderboard, AroundAPlayerCentresOnTheirRowAndIsEmptyWithoutAScore) {
  std::vector<Player> players;
  for (int i = 0; i < 7; ++i) {
    players.push_back(NewPlayer());
    // The scores fall from 100 to 94, so players[i] stands at position i.
    ASSERT_EQ(Score(players.back(), 100 - i).status, 200);
  }
  const Player newcomer = NewPlayer();
  const Reply around = Post("/v1/leaderboard/around-player", {{"StatisticName", "LeaderboardEvent"}, {"MaxResultsCount", 3}},
                            players[4].ticket);
  ASSERT_EQ(around.status, 200);
  // Three rows around position 4 are positions 3, 4 and 5, which puts the player's own row at
  // index 1.
  ASSERT_EQ(around.body["Leaderboard"].size(), 3u);
  EXPECT_EQ(around.body["Leaderboard"][1]["PlayerId"], players[4].id);
  EXPECT_EQ(around.body["Leaderboard"][1]["Position"], 4);
  const Reply none = Post("/v1/leaderboard/around-player", {{"StatisticName", "LeaderboardEvent"}}, newcomer.ticket);
  ASSERT_EQ(none.status, 200);
  EXPECT_TRUE(none.body["Leaderboard"].empty());
  // A player without a score gets an empty board for themselves, but naming another player's id
  // with one's own ticket is refused.
  EXPECT_EQ(Post("/v1/leaderboard/around-player", {{"StatisticName", "LeaderboardEvent"}, {"PlayerId", players[0].id}},
                 newcomer.ticket)
                .code(),
            4012);
}

TEST_P(Leaderboard, TheBoardStartsAfreshEachMonth) {
  Player player = NewPlayer("monthly");
  ASSERT_EQ(Score(player, 50).status, 200);
  // Twenty days after the start of the test clock the month has changed, and with it the board.
  clock->SetMs(kStartMs + 20LL * 24 * 60 * 60 * 1000);  // 1 April
  // The same device id signs in to the same account again, so the 50 from March belongs to this
  // player.
  player = NewPlayer("monthly");                         // the old ticket has expired
  EXPECT_TRUE(Board(player, 0, 10).body["Leaderboard"].empty());
  EXPECT_EQ(Board(player, 0, 10).body["NextReset"], "2024-05-01T00:00:00.000Z");
  // 7 is lower than the 50 of March. Were the best value kept across months, it would not replace
  // it and the check below would see 50.
  ASSERT_EQ(Score(player, 7).status, 200);
  EXPECT_EQ(Board(player, 0, 10).body["Leaderboard"][0]["StatValue"], 7) << "last month's best no longer counts";
}

TEST_P(Leaderboard, BadUpdatesAreRefused) {
  const Player player = NewPlayer();
  // An unknown statistic has a code of its own, 4050, for updates and for reads. A value of the
  // wrong type and an empty list are plain bad input, 4001.
  EXPECT_EQ(Post("/v1/statistics/update", {{"Statistics", {{{"StatisticName", "Nope"}, {"Value", 1}}}}}, player.ticket).code(),
            4050);
  EXPECT_EQ(Post("/v1/statistics/update", {{"Statistics", {{{"StatisticName", "LeaderboardEvent"}, {"Value", "1"}}}}},
                 player.ticket)
                .code(),
            4001);
  EXPECT_EQ(Post("/v1/statistics/update", {{"Statistics", nlohmann::json::array()}}, player.ticket).code(), 4001);
  EXPECT_EQ(Post("/v1/leaderboard/get", {{"StatisticName", "Nope"}}, player.ticket).code(), 4050);
  // None of the refused updates may have left a row behind.
  EXPECT_TRUE(Board(player, 0, 10).body["Leaderboard"].empty());
}

PAIRLY_BOTH_BACKENDS(Leaderboard);

}  // namespace
}  // namespace pairly_test
