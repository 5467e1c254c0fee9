#include "Backend/BackendFixture.h"

namespace backendtest {
namespace {

using vastion::Enums::Currencies;

class CloudScriptHandlerTest : public BackendFixture {};

// Each call holds the game for two seconds of engine time, two in a row for four; on virtual
// time the held frames pass at once.
TEST_F(CloudScriptHandlerTest, ACallHoldsTheGameForTwoSecondsOfEngineTime) {
  SignIn();
  const double before = engine->time();
  pandora->cloudScript->CloudScriptRun("giftGold", 10, "TEST");
  pandora->cloudScript->CloudScriptRun("giftGold", 10, "TEST");
  EXPECT_TRUE(engine->held());
  while (engine->held()) Frames(1);
  EXPECT_NEAR(engine->time() - before, 4.0, 0.05);
}

struct ScriptCase {
  const char* name;
  std::function<void(vastion::CloudScriptHandler&)> call;
  const char* currency;
  std::int32_t expected;
};

class CloudScriptEffectTest : public CloudScriptHandlerTest, public ::testing::WithParamInterface<ScriptCase> {};

// The balance read sent right after the call sees its effect: requests leave in order.
TEST_P(CloudScriptEffectTest, TheFollowingBalanceReadSeesTheEffect) {
  SignIn();
  GetParam().call(*pandora->cloudScript);
  EXPECT_EQ(Balance(GetParam().currency), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Functions, CloudScriptEffectTest,
    ::testing::Values(
        ScriptCase{"GiftGold", [](auto& s) { s.CloudScriptRun("giftGold", 500, "CAMPAIGN REWARDS"); }, "GD", 1500},
        ScriptCase{"ConsumeEnergy", [](auto& s) { s.CloudScriptRun("consumeEnergy", 2, "CAMPAIGN GAME"); }, "EG", 8},
        ScriptCase{"AddTrophy", [](auto& s) { s.CloudScriptRun("addTrophy", 20, ""); }, "TR", 20},
        ScriptCase{"AddedFragments",
                   [](auto& s) { s.CloudScriptVirtualCurrencies(Currencies::FC, "addedVC", 50, "DAILY REWARDS STREAK"); },
                   "FC", 50},
        ScriptCase{"SubstractEnergy",
                   [](auto& s) { s.CloudScriptVirtualCurrencies(Currencies::EG, "substractVC", 3, "DAILY REWARDS"); },
                   "EG", 7},
        ScriptCase{"TwoInARow",
                   [](auto& s) {
                     s.CloudScriptRun("giftGold", 100, "SEASONAL REWARDS");
                     s.CloudScriptVirtualCurrencies(Currencies::GD, "substractVC", 300, "GD");
                   },
                   "GD", 800}),
    CaseName<ScriptCase>);

TEST_F(CloudScriptHandlerTest, ACallDoesNotTouchTheRequestStatus) {
  SignIn();
  pandora->playerPandora->GetPlayerInventories();
  ASSERT_EQ(pandora->m_status, 1);
  pandora->cloudScript->CloudScriptRun("giftGold", 1, "");
  EXPECT_EQ(pandora->m_status, 1);
  ASSERT_TRUE(Settle());
  pandora->cloudScript->CloudScriptRun("giftGold", 1, "");
  Frames(3);
  EXPECT_EQ(pandora->m_status, 0);
}

// Emptying a balance that is already 0, or a win at the trophy cap, asks for nothing: no call
// leaves, no pause is taken and no error popup shows. Below 0 the service still refuses.
TEST_F(CloudScriptHandlerTest, AZeroAmountIsNotSentAndShowsNoError) {
  SignIn();
  const auto calls = Count("POST /v1/functions/execute");
  const double before = engine->time();
  const vastion::PandoraRequest gift = pandora->cloudScript->CloudScriptRun("giftGold", 0, "CheatsMenu");
  const vastion::PandoraRequest take =
      pandora->cloudScript->CloudScriptVirtualCurrencies(Currencies::TR, "substractVC", 0, "");
  EXPECT_TRUE(gift.succeeded());
  EXPECT_TRUE(take.succeeded());
  EXPECT_LT(engine->time() - before, 2.0);
  EXPECT_EQ(Balance("GD"), 1000);
  EXPECT_EQ(Count("POST /v1/functions/execute"), calls);
  EXPECT_TRUE(pandora->m_txtPopup.empty());
}

TEST_F(CloudScriptHandlerTest, ANegativeAmountIsRefusedAndChangesNothing) {
  SignIn();
  pandora->cloudScript->CloudScriptRun("giftGold", -5, "CheatsMenu");
  EXPECT_EQ(Balance("GD"), 1000);
  EXPECT_FALSE(pandora->m_txtPopup.empty());
}

}  // namespace
}  // namespace backendtest
