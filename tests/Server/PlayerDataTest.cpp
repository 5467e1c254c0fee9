// The per-player key-value store: reads all or some keys, updates only the keys named, and only
// ever the signed-in player's own data.
#include "ServerFixture.h"

namespace pairly_test {
namespace {

using PlayerData = ServerTest;

TEST_P(PlayerData, UpdateTouchesOnlyTheNamedKeysAndNullRemovesOne) {
  const Player player = NewPlayer();
  // The record is itself JSON with a further JSON text escaped inside it. Comparing it as a string
  // later shows that the store does not parse and rewrite values.
  const std::string record = R"({"TutorialComplete":true,"TimeStamp":"2024-03-12T10:00:00","JsonData":"{\"a\":1}"})";
  ASSERT_EQ(Post("/v1/player/data/update", {{"Data", {{"PLAYER_DATA", record}, {"PLAYER_DAILY_REWARDS", "{}"}}}},
                 player.ticket)
                .status,
            200);
  // Names one key only. PLAYER_DATA must survive with its old text, which shows that an update
  // merges into the map and does not replace it.
  ASSERT_EQ(Post("/v1/player/data/update", {{"Data", {{"PLAYER_DAILY_REWARDS", "{\"Month\":3}"}}}}, player.ticket).status,
            200);
  Reply all = Post("/v1/player/data/get", nlohmann::json::object(), player.ticket);
  ASSERT_EQ(all.status, 200);
  EXPECT_EQ(all.body["Data"]["PLAYER_DATA"]["Value"], record) << "stored text comes back unchanged";
  EXPECT_EQ(all.body["Data"]["PLAYER_DAILY_REWARDS"]["Value"], "{\"Month\":3}");
  // The time is expected to the millisecond, so this relies on the server running on the fixture's
  // clock, not the machine's.
  EXPECT_EQ(all.body["Data"]["PLAYER_DATA"]["LastUpdated"], "2024-03-12T10:00:00.000Z");

  ASSERT_EQ(Post("/v1/player/data/update", {{"Data", {{"PLAYER_DAILY_REWARDS", nullptr}}}}, player.ticket).status, 200);
  // Naming one's own id is allowed. After the removal one of the two keys is left.
  all = Post("/v1/player/data/get", {{"PlayerId", player.id}}, player.ticket);
  EXPECT_EQ(all.body["Data"].size(), 1u);
  // An unknown key is left out of the answer; it is no error and gives no null entry.
  const Reply some = Post("/v1/player/data/get", {{"Keys", {"PLAYER_DATA", "MISSING"}}}, player.ticket);
  EXPECT_EQ(some.body["Data"].size(), 1u);
}

TEST_P(PlayerData, ANewPlayerHasAnEmptyMap) {
  const Player player = NewPlayer();
  const Reply reply = Post("/v1/player/data/get", nlohmann::json::object(), player.ticket);
  ASSERT_EQ(reply.status, 200);
  // Checked besides empty(), because a JSON null also counts as empty.
  EXPECT_TRUE(reply.body["Data"].is_object());
  EXPECT_TRUE(reply.body["Data"].empty());
}

TEST_P(PlayerData, AnotherPlayersIdIsRefusedAndNothingChanges) {
  const Player ann = NewPlayer();
  const Player bob = NewPlayer();
  ASSERT_EQ(Post("/v1/player/data/update", {{"Data", {{"K", "bob"}}}}, bob.ticket).status, 200);
  EXPECT_EQ(Post("/v1/player/data/get", {{"PlayerId", bob.id}}, ann.ticket).code(), 4012);
  EXPECT_EQ(Post("/v1/player/data/update", {{"PlayerId", bob.id}, {"Data", {{"K", "ann"}}}}, ann.ticket).code(), 4012);
  // Both sides are read back: Bob still has his value, and Ann's map is empty, so the refused
  // write was not redirected to her own data either.
  EXPECT_EQ(Post("/v1/player/data/get", nlohmann::json::object(), bob.ticket).body["Data"]["K"]["Value"], "bob");
  EXPECT_TRUE(Post("/v1/player/data/get", nlohmann::json::object(), ann.ticket).body["Data"].empty());
}

TEST_P(PlayerData, BadUpdatesAreRefusedWhole) {
  const Player player = NewPlayer();
  // Each body breaks one rule. The first also holds a valid key, "A", which would show up in the
  // final read if updates were applied key by key.
  const nlohmann::json bad[] = {
      {{"Data", {{"A", "ok"}, {"B", 5}}}},          // a number, not a text
      {{"Data", "text"}},                           // not an object
      {{"Data", nlohmann::json::object()}},         // nothing to update
      {{"Data", {{std::string(65, 'k'), "long"}}}}, // key too long
      nlohmann::json::object(),                     // no Data
  };
  for (const nlohmann::json& body : bad) {
    EXPECT_EQ(Post("/v1/player/data/update", body, player.ticket).code(), 4001) << body.dump();
  }
  EXPECT_TRUE(Post("/v1/player/data/get", nlohmann::json::object(), player.ticket).body["Data"].empty())
      << "the valid key of a refused update was not stored";
}

PAIRLY_BOTH_BACKENDS(PlayerData);

}  // namespace
}  // namespace pairly_test
