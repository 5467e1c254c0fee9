// A body that names another player than the ticket's is refused on every route with a ticket
// (4012), and nothing of either player changes.
#include "ServerFixture.h"

namespace pairly_test {
namespace {

// Signs in two players and sends each listed route a body naming the other player, then the same
// body naming the caller. StateOf gathers what these routes could alter into one JSON value, taken
// before and after, so a single comparison covers all of it. Bob's state must be identical at the
// end, while ann's must differ, which guards against a service that simply refuses everything.
class ForeignPlayerId : public ServerTest {
 protected:
  // What a route could change: balances, items, name, data and the player's place on the board.
  nlohmann::json StateOf(const Player& player) {
    const Reply inventory = Post("/v1/player/inventory", nlohmann::json::object(), player.ticket);
    const Reply info = Post("/v1/account/info", nlohmann::json::object(), player.ticket);
    const Reply data = Post("/v1/player/data/get", nlohmann::json::object(), player.ticket);
    // The four parts form a JSON array, compared by position; the board entry is fetched last,
    // with the player's own ticket.
    return {inventory.body, info.body["AccountInfo"]["TitleInfo"]["DisplayName"], data.body,
            Post("/v1/leaderboard/around-player", {{"StatisticName", "LeaderboardEvent"}}, player.ticket)
                .body["Leaderboard"]};
  }
};

TEST_P(ForeignPlayerId, EveryRouteWithATicketRefusesAnotherPlayersId) {
  const Player ann = NewPlayer();
  const Player bob = NewPlayer();
  // Both snapshots are taken before the loop, as the calls naming ann herself change her gold,
  // items and name.
  const nlohmann::json annBefore = StateOf(ann);
  const nlohmann::json bobBefore = StateOf(bob);
  // Bodies without a PlayerId, which the loop adds. They need not succeed: the files route gets no
  // entity, for instance. Only the presence or absence of 4012 is judged.
  const std::pair<const char*, nlohmann::json> routes[] = {
      {"/v1/player/inventory", nlohmann::json::object()},
      {"/v1/functions/execute", {{"FunctionName", "giftGold"}, {"FunctionParameter", {{"amount", 5}}}}},
      {"/v1/player/purchase", {{"ItemId", "BC_DEFAULT"}, {"VirtualCurrency", "GD"}, {"Price", 0}}},
      {"/v1/account/display-name", {{"DisplayName", "Mallory"}}},
      {"/v1/statistics/update", {{"Statistics", {{{"StatisticName", "LeaderboardEvent"}, {"Value", 7}}}}}},
      {"/v1/player/data/get", nlohmann::json::object()},
      {"/v1/player/data/update", {{"Data", {{"K", "v"}}}}},
      {"/v1/player/consume-item", {{"ItemInstanceId", "X"}, {"ConsumeCount", 1}}},
      {"/v1/account/avatar", {{"ImageUrl", "https://example.org/a.png"}}},
      {"/v1/account/info", nlohmann::json::object()},
      {"/v1/leaderboard/around-player", {{"StatisticName", "LeaderboardEvent"}}},
      {"/v1/leaderboard/get", {{"StatisticName", "LeaderboardEvent"}}},
      {"/v1/title/time", nlohmann::json::object()},
      {"/v1/files/list", nlohmann::json::object()},
  };
  for (const auto& [path, valid] : routes) {
    // A copy, because the table entry is const and the same body is sent twice with different ids.
    nlohmann::json body = valid;
    body["PlayerId"] = bob.id;
    const Reply reply = Post(path, body, ann.ticket);
    EXPECT_EQ(reply.status, 403) << path;
    EXPECT_EQ(reply.code(), 4012) << path << " -> " << reply.body.dump();
    body["PlayerId"] = ann.id;
    // Compared with 4012 rather than 200, since a body may still be refused for a reason of its
    // own.
    EXPECT_NE(Post(path, body, ann.ticket).code(), 4012) << path << ": the caller's own id is accepted";
  }
  EXPECT_EQ(StateOf(bob), bobBefore);
  // The gift of 5 GD and the new display name are enough to make the two states differ.
  EXPECT_NE(StateOf(ann), annBefore) << "the calls naming ann herself went through";
}

PAIRLY_BOTH_BACKENDS(ForeignPlayerId);

}  // namespace
}  // namespace pairly_test
