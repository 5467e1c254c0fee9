// What a peer can make the service hold: a body is only received once its header has shown it
// is wanted (a real pending upload address, a valid session ticket, a route that exists) and it
// fits the budget of bodies in flight; a request that stalls or drags on is dropped.
#include <chrono>
#include <thread>

#include "RawConnection.h"
#include "ServerFixture.h"

namespace pairly_test {
namespace {

class BodyAdmission : public ServerTest {
 protected:
  void Configure(server::ServerConfig& settings) override {
    settings.http.bodiesInFlightBytes = 1 << 20;
  }
  // The path of a new pending upload of `name` for `player`.
  std::string UploadPath(const Player& player, const std::string& name) {
    const Reply started = Post("/v1/files/initiate-upload",
                               {{"Entity", {{"Id", player.entityId}, {"Type", "player"}}}, {"FileNames", {name}}},
                               player.ticket);
    EXPECT_EQ(started.status, 200) << started.body.dump();
    const std::string url = started.body["UploadDetails"][0]["UploadUrl"];
    return url.substr(service->baseUrl().size());
  }
  // A header announcing `length` bytes of body, asking to hear back before sending them.
  static std::string Announce(const std::string& method, const std::string& target, std::size_t length,
                              const std::string& ticket = {}) {
    std::string fields = "Content-Length: " + std::to_string(length) + "\r\nExpect: 100-continue\r\n";
    if (!ticket.empty()) fields += "Authorization: Bearer " + ticket + "\r\n";
    return RawConnection::Request(method, target, fields);
  }
};

TEST_P(BodyAdmission, UnwantedBodiesAreRefusedBeforeTheyArrive) {
  constexpr std::size_t kAlmostFourMiB = (4 << 20) - 1024;
  struct Case {
    const char* what;
    std::string method;
    std::string target;
    std::string ticket;
    std::size_t length;
    int status;
    int code;
  };
  const std::size_t almostOneMiB = config.maxBodyBytes - 1024;
  const Case cases[] = {
      {"an upload address nobody handed out", "PUT", "/v1/files/upload/" + std::string(64, 'a'), "", kAlmostFourMiB,
       404, 4061},
      {"a ticket route without a ticket", "POST", "/v1/player/data/update", "", almostOneMiB, 401, 4010},
      {"a ticket route with a made-up ticket", "POST", "/v1/player/data/update", std::string(64, 'f'), almostOneMiB,
       401, 4011},
      {"a route that does not exist", "POST", "/v1/no/such/route", "", 60 * 1024, 404, 4002},
      {"a sign-in body past what a stranger may send", "POST", "/v1/auth/device", "", 100 * 1024, 413, 4004},
  };
  for (const Case& c : cases) {
    RawConnection connection(service->port());
    ASSERT_TRUE(connection.Write(Announce(c.method, c.target, c.length, c.ticket) + std::string(1024, 'x'))) << c.what;
    const auto reply = connection.Read();
    ASSERT_TRUE(reply) << c.what << ": no answer before the body";
    EXPECT_EQ(reply->status, c.status) << c.what;
    EXPECT_EQ(reply->code(), c.code) << c.what << ": " << reply->body;
    EXPECT_TRUE(connection.ClosedByServer()) << c.what;
  }
}

TEST_P(BodyAdmission, AWantedBodyIsInvitedAndStored) {
  const Player player = NewPlayer();
  const std::string bytes(512 * 1024, 'z');
  RawConnection connection(service->port());
  ASSERT_TRUE(connection.Write(Announce("PUT", UploadPath(player, "save.bin"), bytes.size())));
  const auto invited = connection.Read();
  ASSERT_TRUE(invited);
  EXPECT_EQ(invited->status, 100);
  ASSERT_TRUE(connection.Write(bytes));
  const auto stored = connection.Read();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->status, 200) << stored->body;
  const Reply finalized = Post("/v1/files/finalize-upload",
                               {{"Entity", {{"Id", player.entityId}, {"Type", "player"}}}, {"FileNames", {"save.bin"}}},
                               player.ticket);
  ASSERT_EQ(finalized.status, 200) << finalized.body.dump();
  EXPECT_EQ(finalized.body["Metadata"]["save.bin"]["Size"], bytes.size());
}

TEST_P(BodyAdmission, ABodyPastTheBudgetOfBodiesInFlightIsRefused) {
  const Player player = NewPlayer();
  const std::size_t length = 600 * 1024;  // two of them pass the budget of 1 MiB
  RawConnection first(service->port());
  ASSERT_TRUE(first.Write(Announce("PUT", UploadPath(player, "a.bin"), length)));
  ASSERT_EQ(first.Read()->status, 100);

  RawConnection second(service->port());
  ASSERT_TRUE(second.Write(Announce("PUT", UploadPath(player, "b.bin"), length)));
  const auto refused = second.Read();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 503);
  EXPECT_EQ(refused->code(), 1123) << refused->body;
  EXPECT_TRUE(second.ClosedByServer());

  ASSERT_TRUE(first.Write(std::string(length, 'a')));
  EXPECT_EQ(first.Read()->status, 200);
  // Its bytes are handled: the budget has room again.
  RawConnection third(service->port());
  ASSERT_TRUE(third.Write(Announce("PUT", UploadPath(player, "c.bin"), length)));
  EXPECT_EQ(third.Read()->status, 100);
}

PAIRLY_BOTH_BACKENDS(BodyAdmission);

class SlowRequests : public ServerTest {
 protected:
  void Configure(server::ServerConfig& settings) override {
    settings.http.headerTimeout = std::chrono::seconds(1);
    settings.http.bodyStallTimeout = std::chrono::seconds(1);
    settings.http.bodyTimeout = std::chrono::seconds(1);
  }
};

TEST_P(SlowRequests, StalledAndDraggingRequestsAreDropped) {
  RawConnection halfHeader(service->port(), 10);
  ASSERT_TRUE(halfHeader.Write("POST /v1/auth/device HTTP/1.1\r\nHost: 127.0.0.1\r\n"));
  EXPECT_TRUE(halfHeader.ClosedByServer()) << "a header that never ends";

  RawConnection halfBody(service->port(), 10);
  ASSERT_TRUE(halfBody.Write(RawConnection::Request("POST", "/v1/auth/device", "Content-Length: 1000\r\n") + "{\"An"));
  EXPECT_TRUE(halfBody.ClosedByServer()) << "a body that never ends";

  // One byte every 100 ms never stalls, but the whole body takes far longer than allowed.
  RawConnection dragging(service->port(), 10);
  ASSERT_TRUE(dragging.Write(RawConnection::Request("POST", "/v1/auth/device", "Content-Length: 1000\r\n")));
  bool cutOff = false;
  for (int i = 0; i < 50 && !cutOff; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    cutOff = !dragging.Write("x");
  }
  EXPECT_TRUE(cutOff || dragging.ClosedByServer()) << "a body that drags on";
}

// Only the clock of the connection is at stake: one backend is enough.
INSTANTIATE_TEST_SUITE_P(Storage, SlowRequests, ::testing::Values(Backend::Sqlite), BackendName);

}  // namespace
}  // namespace pairly_test
