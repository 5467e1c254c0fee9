// Requests built to hurt the service: values nested far too deep, identifiers with control
// characters (a NUL cut them short on PostgreSQL), keys measured in bytes instead of characters,
// and bodies with so many bad values that the error reply would outgrow the request.
#include "ServerFixture.h"

namespace pairly_test {
namespace {

class HostileInput : public ServerTest {
 protected:
  // Nested(2) gives "[[]]", which is valid JSON of 2 * depth bytes. Nested(20'000) is therefore
  // 40,000 bytes and stays below the 65,536 of a 64 KiB body, while Nested(100'000) is 200,000
  // bytes.
  static std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }
  // The NUL is added as a counted std::string, because a C string literal holding "\0" would end
  // at it when appended. WithNul("", "") is thus a string of length one, not an empty one.
  static std::string WithNul(const char* before, const char* after) {
    return std::string(before) + std::string(1, '\0') + after;
  }
};

TEST_P(HostileInput, DeeplyNestedValuesAreRefusedOnEveryRoute) {
  const Player player = NewPlayer();
  const std::string deep = Nested(100'000);
  // Routes without a ticket take bodies of 64 KiB at most: deep, but within that.
  const std::string deepAndSmall = Nested(20'000);
  // The bodies are put together as text, so the nesting goes out exactly as written. In the last
  // entry the body and FunctionParameter are two levels themselves, which makes 34 with
  // Nested(32).
  const std::pair<const char*, std::string> bodies[] = {
      {"/v1/functions/execute", R"({"FunctionName":"giftGold","FunctionParameter":)" + deep + "}"},
      {"/v1/player/data/update", R"({"Data":{"K":)" + deep + "}}"},
      {"/v1/statistics/update", R"({"Statistics":)" + deep + "}"},
      {"/v1/auth/device", R"({"AndroidDeviceId":"d","CreateAccount":true,"Extra":)" + deepAndSmall + "}"},
      {"/v1/title/data", R"({"Keys":)" + deep + "}"},
      {"/v1/files/list", R"({"Entity":)" + deep + "}"},
      {"/v1/game-services/sign-in", R"({"Extra":)" + deepAndSmall + "}"},
      // Just past the limit: as refused as the very deep one.
      {"/v1/functions/execute", R"({"FunctionName":"giftGold","FunctionParameter":{"amount":1,"x":)" + Nested(32) + "}}"},
  };
  for (const auto& [path, body] : bodies) {
    const Reply reply = Send("POST", path, body, player.ticket);
    EXPECT_EQ(reply.code(), 4001) << path << " -> " << reply.body.dump().substr(0, 300);
    // The problem is filed under "body" and not under a field's name, since the refusal concerns
    // the document as a whole.
    EXPECT_TRUE(reply.body["errorDetails"].contains("body")) << path;
  }
  // Two enclosing objects plus Nested(20) make 22 levels, which must still be accepted. Together
  // with the refused 34 levels this brackets the limit from both sides.
  const std::string shallow = R"({"FunctionName":"giftGold","FunctionParameter":{"amount":1,"x":)" + Nested(20) + "}}";
  EXPECT_EQ(Send("POST", "/v1/functions/execute", shallow, player.ticket).status, 200);
  // 1000 at the start plus this one gift of 1. The last entry of the table also asked for an
  // amount of 1, so 1002 would mean that a refused request was carried out.
  EXPECT_EQ(Balance(player, "GD"), 1001);
  // The text starts with an escaped quote, a backslash and a quote in the JSON. A depth check that
  // took this quote for the end of the text would count the 200 brackets behind it as nesting.
  const std::string brackets = "\\\"" + std::string(100, '[') + std::string(100, '{');
  const Reply text = Send("POST", "/v1/player/data/update", R"({"Data":{"K":")" + brackets + "\"}}", player.ticket);
  EXPECT_EQ(text.status, 200) << "brackets inside a text do not nest: " << text.body.dump();
}

TEST_P(HostileInput, IdentifiersWithControlCharactersAreRefusedOnEveryRoute) {
  // The victim's identifiers have to exist first: "victim-device" followed by a NUL and more text
  // would match this account if it were cut at the NUL.
  const Player victim = NewPlayer("victim-device");
  ASSERT_EQ(Post("/v1/auth/custom", {{"CustomId", "victim-custom"}, {"CreateAccount", true}}).status, 200);
  const Player player = NewPlayer();
  struct Case {
    const char* path;
    nlohmann::json body;
  };
  // Where a request has several identifiers, one is bad at a time and the others are valid, so the
  // refusal can be put down to that field. The C1 control U+009B is two bytes in UTF-8, C2 9B, and
  // neither is below 0x20: a check for low bytes alone would let it through.
  const Case cases[] = {
      {"/v1/auth/device", {{"AndroidDeviceId", WithNul("victim-device", "anything")}, {"CreateAccount", true}}},
      {"/v1/auth/device", {{"AndroidDeviceId", "line\nbreak"}, {"CreateAccount", true}}},
      {"/v1/auth/custom", {{"CustomId", WithNul("", "")}, {"CreateAccount", true}}},
      {"/v1/auth/custom", {{"CustomId", WithNul("victim-custom", "x")}, {"CreateAccount", true}}},
      {"/v1/auth/custom", {{"CustomId", "c1 control \xC2\x9B"}, {"CreateAccount", true}}},
      {"/v1/auth/game-services", {{"ServerAuthCode", WithNul("a", "b")}}},
      {"/v1/game-services/sign-in", {{"DisplayName", WithNul("n", "")}}},
      {"/v1/account/display-name", {{"DisplayName", WithNul("Ann", "")}}},
      {"/v1/player/data/get", {{"Keys", {WithNul("PLAYER_DATA", "x")}}}},
      {"/v1/player/data/update", {{"Data", {{WithNul("K", "x"), "v"}}}}},
      {"/v1/player/purchase", {{"ItemId", WithNul("BC_DEFAULT", "")}, {"VirtualCurrency", "GD"}, {"Price", 0}}},
      {"/v1/player/purchase", {{"ItemId", "BC_DEFAULT"}, {"VirtualCurrency", WithNul("GD", "")}, {"Price", 0}}},
      {"/v1/player/consume-item", {{"ItemInstanceId", WithNul("X", "")}, {"ConsumeCount", 1}}},
      {"/v1/functions/execute", {{"FunctionName", WithNul("giftGold", "")}, {"FunctionParameter", {{"amount", 1}}}}},
      {"/v1/statistics/update", {{"Statistics", {{{"StatisticName", WithNul("LeaderboardEvent", "")}, {"Value", 1}}}}}},
      {"/v1/leaderboard/get", {{"StatisticName", WithNul("LeaderboardEvent", "")}}},
      {"/v1/title/store", {{"StoreId", WithNul("DEFAULT_STORE", "")}}},
      {"/v1/title/catalog", {{"CatalogVersion", WithNul("MainCatalog", "")}}},
  };
  for (const Case& c : cases) {
    const Reply reply = Post(c.path, c.body, player.ticket);
    EXPECT_EQ(reply.code(), 4001) << c.path << " " << c.body.dump() << " -> " << reply.body.dump();
  }
  // The victim's account must still carry its own device id in full after the sign-ins that tried
  // a longer form of it.
  const Reply info = Post("/v1/account/info", nlohmann::json::object(), victim.ticket);
  EXPECT_EQ(info.body["AccountInfo"]["AndroidDeviceInfo"]["AndroidDeviceId"], "victim-device");
  EXPECT_EQ(Post("/v1/auth/custom", {{"CustomId", ""}, {"CreateAccount", false}}).code(), 4001);
}

TEST_P(HostileInput, DataKeysAreCountedInCharacters) {
  const Player player = NewPlayer();
  std::string accented;
  for (int i = 0; i < 64; ++i) accented += "\xC3\xA9";  // 64 characters, 128 bytes
  std::string emoji;
  for (int i = 0; i < 64; ++i) emoji += "\xF0\x9F\x82\xA1";  // 64 characters, 256 bytes
  // Both keys sit exactly at the limit of 64 characters. Counted in bytes they would be 128 and
  // 256 long and be refused.
  ASSERT_EQ(Post("/v1/player/data/update", {{"Data", {{accented, "a"}, {emoji, "b"}}}}, player.ticket).status, 200);
  const Reply some = Post("/v1/player/data/get", {{"Keys", {accented}}}, player.ticket);
  ASSERT_EQ(some.status, 200) << some.body.dump();
  EXPECT_EQ(some.body["Data"][accented]["Value"], "a");
  EXPECT_EQ(Post("/v1/player/data/update", {{"Data", {{accented + "\xC3\xA9", "c"}}}}, player.ticket).code(), 4001)
      << "65 characters";
  // The body is written by hand because nlohmann's dump() throws on text that is not UTF-8. The
  // expected code is 4000, not the 4001 of a well-formed body with a bad value.
  EXPECT_EQ(Send("POST", "/v1/player/data/update", "{\"Data\":{\"\xFF\xFE\":\"v\"}}", player.ticket).code(), 4000)
      << "a key that is not UTF-8";
}

TEST_P(HostileInput, AnErrorReplyListsTheFirstProblemsAndCountsTheRest) {
  const Player player = NewPlayer();
  nlohmann::json data = nlohmann::json::object();
  // The values are numbers where the route takes texts, so the 5000 entries are 5000 problems. The
  // request comes to roughly 73,000 bytes.
  for (int i = 0; i < 5000; ++i) data["key" + std::to_string(i)] = i;
  const std::string request = nlohmann::json{{"Data", data}}.dump();
  // Sent through the client itself, because the size of the raw reply is compared with the request
  // at the end.
  const auto raw = client->Send("POST", "/v1/player/data/update", request, player.ticket);
  ASSERT_TRUE(raw.ok());
  const nlohmann::json reply = raw->Json();
  EXPECT_EQ(reply["code"], 4001);
  std::size_t listed = 0;
  // errorDetails maps a field to a list of messages. "more" is left out of the sum because it
  // holds the count of the unlisted problems, not a problem of its own.
  for (const auto& [field, messages] : reply["errorDetails"].items()) {
    if (field != "more") listed += messages.size();
  }
  EXPECT_EQ(listed, 20u);
  ASSERT_TRUE(reply["errorDetails"].contains("more")) << reply.dump();
  // 5001 - 20 = 4981. The total is one higher than the number of bad values added above.
  EXPECT_NE(reply["errorDetails"]["more"][0].get<std::string>().find("4981"), std::string::npos)
      << "5001 problems, 20 listed";
  EXPECT_LT(raw->body.size(), request.size());
}

PAIRLY_BOTH_BACKENDS(HostileInput);

}  // namespace
}  // namespace pairly_test
