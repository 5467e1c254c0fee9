// Reading the service's replies into records: numbers are checked against the field they go into.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "Platform/Backend/EconomyRecords.h"
#include "Platform/Backend/LeaderboardRecords.h"

namespace platform {
namespace {

template <class Result>
Result ReadReply(const std::string& body) {
  return nlohmann::json::parse(body).get<Result>();
}

// A number the field cannot hold used to be narrowed with undefined behaviour (1e30 into an int)
// or wrapped around (-1 into an unsigned price); now the reply is unreadable, a failed request.
TEST(ReplyRecords, ANumberThatDoesNotFitItsFieldMakesTheReplyUnreadable) {
  const char* leaderboards[] = {
      R"({"Leaderboard":[{"Position":1e30}]})",
      R"({"Leaderboard":[{"StatValue":-1e30}]})",
      R"({"Leaderboard":[{"StatValue":2147483648}]})",
      R"({"Leaderboard":[{"Position":1.5}]})",
  };
  for (const char* body : leaderboards) {
    EXPECT_THROW(ReadReply<GetLeaderboardResult>(body), nlohmann::json::exception) << body;
  }
  const char* inventories[] = {
      R"({"Inventory":[{"UnitPrice":-1}]})",
      R"({"Inventory":[{"RemainingUses":1e300}]})",
      R"({"VirtualCurrency":{"GD":1e30}})",
      R"({"VirtualCurrency":{"GD":9223372036854775808}})",
      R"({"VirtualCurrency":[1]})",
  };
  for (const char* body : inventories) {
    EXPECT_THROW(ReadReply<GetInventoryResult>(body), nlohmann::json::exception) << body;
  }
  EXPECT_THROW(ReadReply<GetCatalogResult>(R"({"Catalog":[{"VirtualCurrencyPrices":{"GD":-5}}]})"),
               nlohmann::json::exception);
}

TEST(ReplyRecords, NumbersThatFitAreReadAsWritten) {
  const auto board = ReadReply<GetLeaderboardResult>(
      R"({"Leaderboard":[{"Position":2147483647,"StatValue":-2147483648},{"Position":3.0}]})");
  ASSERT_EQ(board.Leaderboard.size(), 2u);
  EXPECT_EQ(board.Leaderboard[0].Position, 2147483647);
  EXPECT_EQ(board.Leaderboard[0].StatValue, -2147483648);
  EXPECT_EQ(board.Leaderboard[1].Position, 3);
  const auto inventory = ReadReply<GetInventoryResult>(
      R"({"Inventory":[{"UnitPrice":4294967295,"RemainingUses":0}],"VirtualCurrency":{"GD":-7,"EG":10}})");
  ASSERT_EQ(inventory.Inventory.size(), 1u);
  EXPECT_EQ(inventory.Inventory[0].UnitPrice, 4294967295u);
  EXPECT_EQ(inventory.Inventory[0].RemainingUses, 0);
  EXPECT_EQ(inventory.VirtualCurrency.at("GD"), -7);
  EXPECT_EQ(inventory.VirtualCurrency.at("EG"), 10);
}

// The balances in a purchase's answer came later: an answer without them reads as "none sent"
// (the game then reads the inventory), never as every balance at 0.
TEST(ReplyRecords, APurchaseAnswerHoldsTheBalancesOnlyWhenTheServiceSentThem) {
  const auto older = ReadReply<PurchaseResult>(R"({"Items":[{"ItemId":"BC_BLUE"}]})");
  ASSERT_EQ(older.Items.size(), 1u);
  EXPECT_FALSE(older.VirtualCurrency.has_value());
  const auto current = ReadReply<PurchaseResult>(
      R"({"Items":[],"VirtualCurrency":{"GD":300,"EG":7},)"
      R"("VirtualCurrencyRechargeTimes":{"EG":{"SecondsToRecharge":300,"RechargeMax":10}}})");
  ASSERT_TRUE(current.VirtualCurrency.has_value());
  EXPECT_EQ(current.VirtualCurrency->at("GD"), 300);
  EXPECT_EQ(current.VirtualCurrency->at("EG"), 7);
  EXPECT_EQ(current.VirtualCurrencyRechargeTimes.at("EG").SecondsToRecharge, 300);
  EXPECT_THROW(ReadReply<PurchaseResult>(R"({"Items":[],"VirtualCurrency":{"GD":1e30}})"), nlohmann::json::exception);
}

}  // namespace
}  // namespace platform
