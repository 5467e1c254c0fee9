// What goes over the wire when a request is not what it should be: malformed HTTP, a header past
// its limits, a HEAD request. Each gets its answer, in the one error shape, before the service
// closes the connection; a HEAD answer carries no body, so the next answer on the same
// connection reads cleanly.
#include "RawConnection.h"
#include "ServerFixture.h"

namespace pairly_test {
namespace {

class HttpWire : public ServerTest {};

TEST_P(HttpWire, MalformedRequestsAreAnsweredBeforeTheClose) {
  std::string manyFields;
  for (int i = 0; i < 150; ++i) manyFields += "X-Fill-" + std::to_string(i) + ": 1\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    int status;
    int code;
  };
  const Case cases[] = {
      {"a request line that is not one", "GARBAGE\r\n\r\n", 400, 4006},
      {"an unknown HTTP version", "GET /health HTTP/7.3\r\nHost: x\r\n\r\n", 400, 4006},
      {"a field without a colon", "GET /health HTTP/1.1\r\nHost: x\r\nBroken field\r\n\r\n", 400, 4006},
      {"a Content-Length that is no number",
       RawConnection::Request("POST", "/v1/auth/device", "Content-Length: twelve\r\n"), 400, 4006},
      {"two different Content-Lengths",
       RawConnection::Request("POST", "/v1/auth/device", "Content-Length: 2\r\nContent-Length: 5\r\n") + "{}", 400,
       4006},
      {"a chunk size that is no number",
       RawConnection::Request("POST", "/v1/auth/device", "Transfer-Encoding: chunked\r\n") + "zz\r\n{}\r\n0\r\n\r\n",
       400, 4006},
      {"too many header fields", RawConnection::Request("GET", "/health", manyFields), 431, 4008},
      {"a header past 16 KiB", RawConnection::Request("GET", "/health", "X-Big: " + std::string(17000, 'b') + "\r\n"),
       431, 4008},
      {"a query string past the header limit", RawConnection::Request("GET", "/health?q=" + std::string(20000, 'q')),
       414, 4007},
      {"a target past its own limit", RawConnection::Request("GET", "/health?q=" + std::string(9000, 'q')), 414, 4007},
  };
  for (const Case& c : cases) {
    RawConnection connection(service->port());
    ASSERT_TRUE(connection.Write(c.bytes)) << c.what;
    const auto reply = connection.Read();
    ASSERT_TRUE(reply) << c.what << ": no answer";
    EXPECT_EQ(reply->status, c.status) << c.what;
    EXPECT_EQ(reply->code(), c.code) << c.what << ": " << reply->body;
    const nlohmann::json body = reply->Json();
    EXPECT_TRUE(body.contains("error") && body.contains("errorMessage") && body["errorDetails"].is_object()) << c.what;
    EXPECT_FALSE(reply->keepAlive) << c.what;
    EXPECT_TRUE(connection.ClosedByServer()) << c.what;
  }
  EXPECT_EQ(Send("GET", "/health", "").status, 200);
}

TEST_P(HttpWire, HeadIsAnsweredWithHeadersOnlyAndTheConnectionGoesOn) {
  RawConnection connection(service->port());
  ASSERT_TRUE(connection.Write(RawConnection::Request("HEAD", "/health")));
  const auto health = connection.Read(true);
  ASSERT_TRUE(health);
  EXPECT_EQ(health->status, 200);
  EXPECT_EQ(health->contentLength, std::string(R"({"status":"ok"})").size());
  EXPECT_TRUE(health->keepAlive);

  ASSERT_TRUE(connection.Write(RawConnection::Request("HEAD", "/v1/auth/email")));
  const auto refused = connection.Read(true);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 405);
  EXPECT_GT(refused->contentLength, 0u);

  // Were a body sent after either header, this answer would be read from the middle of it.
  ASSERT_TRUE(connection.Write(RawConnection::Request("GET", "/health")));
  const auto next = connection.Read();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->status, 200);
  EXPECT_EQ(next->Json(), (nlohmann::json{{"status", "ok"}}));
}

// Nothing here touches the database beyond starting: one backend is enough.
INSTANTIATE_TEST_SUITE_P(Storage, HttpWire, ::testing::Values(Backend::Sqlite), BackendName);

}  // namespace
}  // namespace pairly_test
