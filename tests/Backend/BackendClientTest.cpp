/*
 * Drives BackendClient directly against loopback ports and the real service, covering failed
 * connections, the reply limit, handler order, write keys, ticket renewal and destruction. A call
 * returns before its answer; the handlers run while frames are stepped, so tests wait with
 * FramesUntil on something a handler sets. Handlers capture test locals by reference, so they must
 * have run, or the client must be gone, before those locals are.
 */
#include "Backend/BackendFixture.h"

#include <optional>
#include <thread>

#include "Platform/Backend/BackendClient.h"

namespace backendtest {
namespace {

using platform::BackendClient;
using platform::BackendError;

// The client library on its own, without the game's facade.
class BackendClientTest : public BackendFixture {
 protected:
  std::unique_ptr<BackendClient> NewClient(const std::string& url) {
    auto client = std::make_unique<BackendClient>(*engine, platform::BackendClientOptions{url});
    // The same title id that StartService gives the service.
    client->SetTitleId(vastion::GameSettings::PLAYFAB_ID_GAME);
    return client;
  }
  void SignInOn(BackendClient& client, const std::string& device) {
    bool done = false;
    platform::SignInWithDeviceRequest request;
    request.AndroidDeviceId = device;
    // The database is fresh for each test, so an unseen device id gets a new account, which starts
    // with 1000 GD; the gold sums below build on that.
    request.CreateAccount = true;
    client.SignInWithDevice(request, [&](const platform::SignInResult&) { done = true; },
                            [&](const BackendError& error) { ADD_FAILURE() << error.CodeName(); });
    ASSERT_TRUE(FramesUntil([&] { return done; }));
  }
};

TEST_F(BackendClientTest, NothingListeningIsTheConnectionError) {
  // Holds its port bound for the whole test, so no other process can start listening there.
  RefusingPort nothingListens;
  auto client = NewClient(nothingListens.url());
  std::optional<BackendError> failure;
  client->GetServerTime({}, [](const auto&) { ADD_FAILURE() << "no reply was expected"; },
                        [&](const BackendError& error) { failure = error; });
  ASSERT_TRUE(FramesUntil([&] { return failure.has_value(); }));
  EXPECT_EQ(failure->code, platform::BackendErrorCode::ConnectionError);
  // No HTTP reply came back, so there is no status to report.
  EXPECT_EQ(failure->httpStatus, 0);
}

TEST_F(BackendClientTest, NoAnswerInTimeIsTheConnectionError) {
  // The socket listens, so the system completes the connection although nobody accepts it; the
  // request then waits until the client's own time limit ends it.
  SilentPort neverAnswers;
  BackendClient client(*engine, {neverAnswers.url(), 1, 1});
  std::optional<BackendError> failure;
  client.GetServerTime({}, [](const auto&) { ADD_FAILURE() << "no reply was expected"; },
                       [&](const BackendError& error) { failure = error; });
  ASSERT_TRUE(FramesUntil([&] { return failure.has_value(); }));
  EXPECT_EQ(failure->code, platform::BackendErrorCode::ConnectionError);
}

// A reply longer than the client's limit is not read whole into memory: it is cut off and
// counts as a failed connection, and the next request goes through on a new connection.
TEST_F(BackendClientTest, AReplyOverTheSizeLimitIsTheConnectionError) {
  platform::BackendClientOptions options{service->baseUrl()};
  options.maxReplyBytes = 4096;
  BackendClient client(*engine, options);
  client.SetTitleId(vastion::GameSettings::PLAYFAB_ID_GAME);
  SignInOn(client, "device-big-replies");
  auto store = [&](std::size_t bytes) {
    platform::UpdatePlayerDataRequest request;
    // The key is the same on each call, so a later store replaces the value and can shrink the
    // reply again.
    request.Data.emplace("BIG", std::string(bytes, 'x'));
    bool stored = false;
    client.UpdatePlayerData(request, [&](const auto&) { stored = true; },
                            [&](const BackendError& error) { ADD_FAILURE() << error.CodeName(); });
    ASSERT_TRUE(FramesUntil([&] { return stored; }));
  };
  auto read = [&] {
    std::optional<BackendError> failure;
    bool answered = false;
    // Both handlers set answered, so the wait ends either way; an empty result means the read
    // succeeded.
    client.GetPlayerData({}, [&](const auto&) { answered = true; }, [&](const BackendError& error) {
      failure = error;
      answered = true;
    });
    // EXPECT rather than ASSERT: a fatal assertion needs a function returning void, and this
    // lambda returns a value.
    EXPECT_TRUE(FramesUntil([&] { return answered; }));
    return failure;
  };
  store(1000);
  EXPECT_FALSE(read().has_value());
  // The limit applies to replies, not to what is sent, so this upload succeeds; the value alone is
  // then longer than 4096 bytes and the read of it fails.
  store(5000);
  const auto failure = read();
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(failure->code, platform::BackendErrorCode::ConnectionError);
  store(1000);
  EXPECT_FALSE(read().has_value());
}

TEST_F(BackendClientTest, HandlersRunOnTheMainThreadInRequestOrder) {
  auto client = NewClient(service->baseUrl());
  SignInOn(*client, "device-order");
  const auto mainThread = std::this_thread::get_id();
  std::vector<std::string> order;
  auto note = [&](std::string what) {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    order.push_back(std::move(what));
  };
  platform::ExecuteFunctionRequest gift;
  gift.FunctionName = "giftGold";
  gift.FunctionParameter["amount"] = 250;
  gift.FunctionParameter["reason"] = "TEST";
  // The three requests go out without waiting for one another. The null error handlers mean a
  // failure adds nothing to order, which then stays short of three and fails the wait.
  client->ExecuteFunction(gift, [&](const auto& result) { note("gift " + result.FunctionName); }, nullptr);
  std::int32_t gold = 0;
  client->GetInventory({}, [&](const platform::GetInventoryResult& result) {
    gold = result.VirtualCurrency.at("GD");
    note("inventory");
  }, nullptr);
  client->GetServerTime({}, [&](const auto&) { note("time"); }, nullptr);
  ASSERT_TRUE(FramesUntil([&] { return order.size() == 3; }));
  EXPECT_EQ(order, (std::vector<std::string>{"gift giftGold", "inventory", "time"}));
  // 1000 at the start plus the gift of 250: the inventory read, sent second, already sees the
  // gift's effect.
  EXPECT_EQ(gold, 1250);
}

TEST_F(BackendClientTest, EachWriteCarriesAKeyOfItsOwnAndAReusedKeyIsAnsweredOnce) {
  auto client = NewClient(service->baseUrl());
  SignInOn(*client, "device-keys");
  platform::ExecuteFunctionRequest gift;
  gift.FunctionName = "giftGold";
  gift.FunctionParameter["amount"] = 100;
  gift.FunctionParameter["reason"] = "TEST";
  int answers = 0;
  auto send = [&] {
    client->ExecuteFunction(gift, [&](const auto&) { ++answers; },
                            [](const BackendError& error) { ADD_FAILURE() << error.CodeName(); });
    // The key is chosen during the call itself, so it can be read here before any reply has
    // arrived.
    return client->lastIdempotencyKey();
  };
  const std::string first = send();
  const std::string second = send();
  EXPECT_FALSE(first.empty());
  EXPECT_NE(first, second) << "a new write, a new key";
  // Applies to the next write, so it has to come directly before the send that repeats the first.
  client->ReuseIdempotencyKey(first);
  EXPECT_EQ(send(), first) << "sent again as the first";
  client->GetServerTime({}, nullptr, nullptr);
  EXPECT_EQ(client->lastIdempotencyKey(), "") << "a read carries none";
  std::optional<std::int32_t> gold;
  client->GetInventory({}, [&](const platform::GetInventoryResult& result) { gold = result.VirtualCurrency.at("GD"); },
                       nullptr);
  // The inventory was requested last and handlers run in request order, so once gold is set the
  // three gift answers have been counted. A repeat paid again would give 1300 instead of 1200.
  ASSERT_TRUE(FramesUntil([&] { return gold.has_value(); }));
  EXPECT_EQ(answers, 3) << "the repeat is answered";
  EXPECT_EQ(*gold, 1200) << "two grants, the repeat paid once";
}

TEST_F(BackendClientTest, AnExpiredTicketIsRenewedAndTheRequestSentAgain) {
  auto client = NewClient(service->baseUrl());
  SignInOn(*client, "device-expiry");
  // Moves the service's clock, not the engine's, so the client still holds the ticket and learns
  // of its expiry from the service.
  clock->AdvanceSeconds(25 * 3600);  // past the ticket's lifetime
  std::optional<std::int32_t> gold;
  client->GetInventory({}, [&](const platform::GetInventoryResult& result) { gold = result.VirtualCurrency.at("GD"); },
                       [](const BackendError& error) { ADD_FAILURE() << error.CodeName(); });
  ASSERT_TRUE(FramesUntil([&] { return gold.has_value(); }));
  EXPECT_EQ(*gold, 1000);
  // One sign-in from SignInOn and one from the renewal. The count covers the whole service, so it
  // relies on the game's own client not signing in here.
  EXPECT_EQ(Count("POST /v1/auth/device"), 2u);
}

TEST_F(BackendClientTest, AGoneClientRunsNoHandler) {
  auto client = NewClient(service->baseUrl());
  bool ran = false;
  client->GetServerTime({}, [&](const auto&) { ran = true; }, [&](const auto&) { ran = true; });
  // Destroyed while the request is still outstanding; the frames after it give a late reply the
  // chance to reach a handler.
  client.reset();
  Frames(3);
  EXPECT_FALSE(ran);
  EXPECT_EQ(engine->outsideWork(), 0);
}

}  // namespace
}  // namespace backendtest
