// The server functions the game calls for every grant and charge: their effects, and the
// refusals of bad arguments (the cheats menu sends zero or less on purpose).
#include "Server/Admin/AdminCommands.h"
#include "ServerFixture.h"

namespace pairly_test {
namespace {

using ServerFunctions = ServerTest;

TEST_P(ServerFunctions, EachFunctionChangesItsCurrency) {
  struct Case {
    const char* function;
    nlohmann::json arguments;
    const char* currency;
    std::int64_t expected;
  };
  const Case cases[] = {
      {"giftGold", {{"amount", 250}, {"reason", "CAMPAIGN REWARDS"}}, "GD", 1250},
      {"consumeEnergy", {{"amount", 2}, {"reason", "CAMPAIGN GAME"}}, "EG", 8},
      {"addTrophy", {{"amount", 90}, {"reason", ""}}, "TR", 90},
      {"addedVC", {{"amount", 50}, {"currency", "FC"}}, "FC", 50},
      {"addedVC", {{"amount", 100}, {"currency", "FB"}}, "FB", 100},
      {"substractVC", {{"amount", 90}, {"currency", "TR"}}, "TR", 0},
      {"substractVC", {{"amount", 1250}, {"currency", "GD"}}, "GD", 0},
  };
  const Player player = NewPlayer();
  for (const Case& c : cases) {
    const Reply reply = Run(player, c.function, c.arguments);
    ASSERT_EQ(reply.status, 200) << c.function << ": " << reply.body.dump();
    EXPECT_EQ(reply.body["FunctionResult"]["Balance"], c.expected) << c.function;
    EXPECT_EQ(Balance(player, c.currency), c.expected) << c.function;
  }
}

TEST_P(ServerFunctions, BadArgumentsAreClearErrorsAndChangeNothing) {
  struct Case {
    const char* function;
    nlohmann::json arguments;
    int code;
  };
  const Case cases[] = {
      {"giftGold", {{"amount", 0}, {"reason", "CheatsMenu"}}, 4041},
      {"substractVC", {{"amount", 0}, {"currency", "GD"}}, 4041},
      {"addedVC", {{"amount", -5}, {"currency", "EG"}}, 4041},
      {"giftGold", {{"amount", 1.5}, {"reason", ""}}, 4041},
      {"giftGold", {{"amount", "100"}, {"reason", ""}}, 4041},
      {"giftGold", {{"reason", ""}}, 4041},
      {"giftGold", {{"amount", 18446744073709551615ULL}}, 4041},
      {"giftGold", {{"amount", 2147483648LL}}, 4041},
      {"giftGold", {{"amount", 5}, {"reason", 7}}, 4001},
      {"addedVC", {{"amount", 5}, {"currency", "CR"}}, 4034},
      {"addedVC", {{"amount", 5}, {"currency", "gd"}}, 4034},
      {"addedVC", {{"amount", 5}}, 4034},
      {"deleteEverything", {{"amount", 5}}, 4040},
      {"consumeEnergy", {{"amount", 11}, {"reason", ""}}, 1059},
      {"substractVC", {{"amount", 1001}, {"currency", "GD"}}, 1059},
  };
  const Player player = NewPlayer();
  for (const Case& c : cases) {
    const Reply reply = Run(player, c.function, c.arguments);
    EXPECT_EQ(reply.code(), c.code) << c.function << " " << c.arguments.dump() << " -> " << reply.body.dump();
    EXPECT_FALSE(reply.body["errorDetails"].empty()) << "the error popup shows the details";
  }
  EXPECT_EQ(Post("/v1/functions/execute", {{"FunctionName", "giftGold"}, {"FunctionParameter", "5"}}, player.ticket).code(),
            4001);
  EXPECT_EQ(Balances(player), (nlohmann::json{{"GD", 1000}, {"EG", 10}, {"TR", 0}, {"FC", 0}, {"FB", 0}}));
}

TEST_P(ServerFunctions, ABalanceCannotPassTheRangeTheGameReads) {
  const Player player = NewPlayer();
  // No server function grants that much at once; the operator can.
  auto admin = server::AdminCommands::Open(config, false);
  ASSERT_TRUE(admin.ok());
  ASSERT_TRUE(admin.value()->ChangeBalance(player.id, "GD", 2147483647 - 1000, "").ok());
  EXPECT_EQ(Run(player, "giftGold", {{"amount", 1}}).code(), 4037);
  EXPECT_EQ(Balance(player, "GD"), 2147483647);
}

TEST_P(ServerFunctions, OnlyTheTicketsPlayerIsCharged) {
  const Player ann = NewPlayer();
  const Player bob = NewPlayer();
  ASSERT_EQ(Run(ann, "giftGold", {{"amount", 5}, {"reason", ""}}).status, 200);
  EXPECT_EQ(Run(ann, "giftGold", {{"amount", 5}, {"reason", ""}, {"PlayerId", bob.id}}).code(), 4012)
      << "a parameter naming another player is refused, not ignored";
  EXPECT_EQ(Balance(ann, "GD"), 1005);
  EXPECT_EQ(Balance(bob, "GD"), 1000);
}

PAIRLY_BOTH_BACKENDS(ServerFunctions);

}  // namespace
}  // namespace pairly_test
