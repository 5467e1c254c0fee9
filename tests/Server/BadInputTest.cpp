// Bad requests of every kind get a clear error answer in the one error shape; the service keeps
// serving on the same connection and nothing stored changes.
#include "ServerFixture.h"

namespace pairly_test {
namespace {

// Sends requests that are broken in one way each and checks both the HTTP status and the service's
// own error code. Most go out as raw text, since a JSON builder could not produce a malformed
// body. After the bad requests the tests use the same player again, to see that stored data is
// unchanged and the service still answers.
class BadInput : public ServerTest {
 protected:
  void ExpectErrorShape(const Reply& reply) {
    // The lines below look up keys, which only works on an object, so this one has to stop the
    // helper.
    ASSERT_TRUE(reply.body.is_object()) << reply.body.dump();
    EXPECT_TRUE(reply.body["code"].is_number_integer());
    EXPECT_TRUE(reply.body["error"].is_string());
    EXPECT_TRUE(reply.body["errorMessage"].is_string());
    EXPECT_TRUE(reply.body["errorDetails"].is_object());
  }
};

TEST_P(BadInput, EachBadRequestHasItsOwnAnswer) {
  const Player player = NewPlayer();
  struct Case {
    const char* method;
    std::string target;
    std::string body;
    bool withTicket;
    int status;
    int code;
  };
  // Unreadable JSON gets 4000, while readable JSON of the wrong type gets 4001. The 405 case
  // carries a ticket, so only the method is wrong; the 401 case is the reverse.
  const Case cases[] = {
      {"POST", "/v1/player/data/update", "{\"Data\": {", true, 400, 4000},
      {"POST", "/v1/player/data/update", "[1, 2]", true, 400, 4001},
      {"POST", "/v1/player/data/update", "\"text\"", true, 400, 4001},
      {"POST", "/v1/auth/device", "{\"AndroidDeviceId\": 12}", false, 400, 4001},
      {"POST", "/v1/auth/device", "{\"AndroidDeviceId\": \"a\", \"CreateAccount\": \"yes\"}", false, 400, 4001},
      {"POST", "/v1/no/such/route", "{}", true, 404, 4002},
      {"GET", "/v1/player/inventory", "", true, 405, 4003},
      {"POST", "/v1/player/inventory", "{}", false, 401, 4010},
      {"POST", "/v1/player/purchase", "{\"ItemId\": \"BC_RED\", \"VirtualCurrency\": \"GD\", \"Price\": -1}", true, 400, 4001},
      {"POST", "/v1/player/consume-item", "{\"ItemInstanceId\": \"nope\", \"ConsumeCount\": 1}", true, 404, 4032},
  };
  for (const Case& c : cases) {
    const Reply reply = Send(c.method, c.target, c.body, c.withTicket ? player.ticket : std::string());
    EXPECT_EQ(reply.status, c.status) << c.method << " " << c.target << " " << c.body;
    EXPECT_EQ(reply.code(), c.code) << c.method << " " << c.target << " " << c.body << " -> " << reply.body.dump();
    ExpectErrorShape(reply);
  }
  // The starting balances: the purchase at a price of -1 neither took nor gave anything.
  EXPECT_EQ(Balances(player), (nlohmann::json{{"GD", 1000}, {"EG", 10}, {"TR", 0}, {"FC", 0}, {"FB", 0}}));
  EXPECT_TRUE(Post("/v1/player/data/get", nlohmann::json::object(), player.ticket).body["Data"].empty());
}

TEST_P(BadInput, AnOversizedBodyIsRefusedAndTheServiceGoesOn) {
  const Player player = NewPlayer();
  // The value alone is 10 bytes over the limit, so the body is too large whatever the JSON around
  // it adds.
  const nlohmann::json huge = {{"Data", {{"K", std::string(config.maxBodyBytes + 10, 'x')}}}};
  const Reply reply = Post("/v1/player/data/update", huge, player.ticket);
  EXPECT_EQ(reply.status, 413);
  EXPECT_EQ(reply.code(), 4004);
  EXPECT_TRUE(Post("/v1/player/data/get", nlohmann::json::object(), player.ticket).body["Data"].empty());
  EXPECT_EQ(Send("GET", "/health", "").status, 200);
}

TEST_P(BadInput, GarbageOnTheWireClosesOnlyThatConnection) {
  const Player player = NewPlayer();
  // Goes through the client directly, because a closed connection is as acceptable here as an
  // error answer. Only if there is an answer must it be 400 or above.
  auto raw = client->Send("BREW", "/v1/player/inventory", "", player.ticket);
  // Beast parses unknown methods; the route does not accept them.
  if (raw) {
    EXPECT_GE(raw->status, 400);
  }
  EXPECT_EQ(Post("/v1/player/inventory", nlohmann::json::object(), player.ticket).status, 200);
}

PAIRLY_BOTH_BACKENDS(BadInput);

}  // namespace
}  // namespace pairly_test
