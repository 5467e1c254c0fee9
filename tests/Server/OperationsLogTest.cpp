// The program's log as an operator reads it: one line per event with a UTC time and a level,
// JSON lines on request, an access line per request and a line per refused sign-in without what
// was tried; and a log that stays small while a failure repeats (a stopped database under load).
#include <signal.h>
#include <sys/wait.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "PostgresCluster.h"
#include "RawConnection.h"
#include "ServerProcess.h"
#include "Server/Client/HttpClient.h"

namespace pairly_test {
namespace {

using namespace std::chrono_literals;

// Starts the real server program with a log file, drives it over HTTP, ends it, and then judges
// the lines it wrote. One test checks the form of JSON lines, the request id that ties them to a
// reply, and what must stay out of them. The other stops the database under load and bounds how
// far the log may grow. The lines that are judged are read after the program has ended, so its
// last ones are included.
const std::string& kProgram = ServerProcess::Program();

using Program = ServerProcess;

// A file that cannot be opened gives no lines, the same as an empty one.
std::vector<std::string> Lines(const std::string& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Counts lines and not occurrences: a line that holds the text twice counts once.
std::size_t Containing(const std::vector<std::string>& lines, const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/pairly-log-XXXXXX";
    // mkdtemp fills in the name in place. If it fails, path stays empty and the clean-up has
    // nothing to remove.
    if (mkdtemp(pattern)) path = pattern;
  }
  ~TempFolder() {
    // With an error code passed in, remove_all reports file system errors through it instead of
    // throwing from a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string path;
};

TEST(OperationsLog, JsonLinesInUtcWithAnAccessLineAndRefusedSignInsWithoutWhatWasTried) {
  if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
  TempFolder temp;
  const std::string log = temp.path + "/server.log";
  // Differs from the password set on the account, so the sign-in is refused, and is unusual enough
  // that finding it in the log could only come from that attempt.
  const std::string password = "not-in-any-log-7x";
  {
    Program program({"--data-dir", temp.path, "--listen", "127.0.0.1:0", "--log-format", "json", "--log-file", log});
    ASSERT_GT(program.port(), 0);
    server::HttpClient client("127.0.0.1", program.port());
    auto signedIn = client.Post("/v1/auth/device", {{"AndroidDeviceId", "logged"}, {"CreateAccount", true}});
    ASSERT_TRUE(signedIn.ok());
    EXPECT_FALSE(signedIn->headers["x-request-id"].empty()) << "one is made when the client sends none";
    auto added = client.Post("/v1/account/add-username-password",
                             {{"Username", "logged"}, {"Email", "someone@example.com"}, {"Password", "right-one-123"}},
                             signedIn->Json()["SessionTicket"]);
    ASSERT_TRUE(added.ok());
    ASSERT_EQ(added->status, 200) << added->body;
    // Sends its own request id, by which the reply and the log lines of this one request can be
    // recognised.
    auto refused = client.Send("POST", "/v1/auth/email",
                               nlohmann::json{{"Email", "someone@example.com"}, {"Password", password}}.dump(), {},
                               "application/json", {{"X-Request-Id", "trace-42"}});
    ASSERT_TRUE(refused.ok());
    EXPECT_EQ(refused->status, 401) << refused->body;
    EXPECT_EQ(refused->headers["x-request-id"], "trace-42");
    program.End();
  }
  const std::vector<std::string> lines = Lines(log);
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) {
    // The final false turns exceptions off: a line that is not JSON gives a discarded value, which
    // is no object, and the next check then prints the line.
    const auto event = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(event.is_object()) << line;
    const std::string time = event.value("time", "");
    // A date of 10 characters, a T, a time of 12 with milliseconds and a Z make 24.
    EXPECT_EQ(time.size(), 24u) << line;
    EXPECT_EQ(time.back(), 'Z') << "UTC: " << line;
    EXPECT_FALSE(event.value("level", "").empty()) << line;
    EXPECT_EQ(line.find(password), std::string::npos) << "the password tried is never written";
  }
  // The access text is inside a JSON string, so its quotes appear in the file with a backslash
  // before them, and the literal here has to spell out both characters.
  EXPECT_EQ(Containing(lines, "access id=trace-42 from=127.0.0.1 route=\\\"POST /v1/auth/email\\\" status=401 code=4020"),
            1u);
  EXPECT_EQ(Containing(lines, "sign-in refused id=trace-42"), 1u);
  EXPECT_EQ(Containing(lines, "someone@example.com"), 0u);
  EXPECT_EQ(Containing(lines, "route=\\\"POST /v1/auth/device\\\" status=200 code=0"), 1u);
}

TEST(OperationsLog, ARefusedConsoleSignInIsLoggedWithoutWhatWasTried) {
  if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
  TempFolder temp;
  const std::string log = temp.path + "/server.log";
  const std::string password = "not-in-any-log-8y";
  {
    Program program({"--data-dir", temp.path, "--listen", "127.0.0.1:0", "--console", "--log-file", log});
    ASSERT_GT(program.port(), 0);
    server::HttpClient client("127.0.0.1", program.port());
    auto refused = client.Send("POST", "/console/api/sign-in",
                               nlohmann::json{{"name", "guessed-name"}, {"password", password}}.dump(), {},
                               "application/json", {{"X-Request-Id", "trace-43"}});
    ASSERT_TRUE(refused.ok());
    EXPECT_EQ(refused->status, 401) << refused->body;
    program.End();
  }
  const std::vector<std::string> lines = Lines(log);
  EXPECT_EQ(Containing(lines, "sign-in refused id=trace-43 from=127.0.0.1 route=\"POST /console\" status=401"), 1u);
  EXPECT_EQ(Containing(lines, password), 0u);
  EXPECT_EQ(Containing(lines, "guessed-name"), 0u);
}

TEST(OperationsLog, AStoppedDatabaseUnderLoadWritesABoundedLog) {
  if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
  PostgresCluster& cluster = PostgresCluster::Instance();
  if (!cluster.Available()) GTEST_SKIP() << "PostgreSQL run skipped: " << cluster.whyNot();
  const std::string url = cluster.NewDatabase();
  ASSERT_FALSE(url.empty());
  TempFolder temp;
  const std::string log = temp.path + "/server.log";
  // The access log is off because a line for each of the 1200 requests would swamp the bound being
  // tested.
  Program program({"--db", url, "--listen", "127.0.0.1:0", "--log-file", log, "--access-log", "off"});
  ASSERT_GT(program.port(), 0);
  server::HttpClient signIn("127.0.0.1", program.port());
  auto signedIn = signIn.Post("/v1/auth/device", {{"AndroidDeviceId", "outage"}, {"CreateAccount", true}});
  ASSERT_TRUE(signedIn.ok());
  const std::string ticket = signedIn->Json()["SessionTicket"];
  // Taken after start-up and the sign-in, so that their lines do not count against the outage.
  const std::size_t before = Lines(log).size();

  // Nothing between here and StartAgain can leave the test early, so the shared cluster is not
  // left stopped by a failed check.
  ASSERT_TRUE(cluster.Stop());
  constexpr int kPlayers = 8;
  constexpr int kRequestsEach = 150;
  std::atomic<int> refused{0};
  std::vector<std::thread> players;
  for (int p = 0; p < kPlayers; ++p) {
    players.emplace_back([&] {
      // Each thread has its own client, while all of them use the one ticket, which is only read.
      server::HttpClient client("127.0.0.1", program.port());
      for (int i = 0; i < kRequestsEach; ++i) {
        auto reply = client.Post("/v1/player/inventory", nlohmann::json::object(), ticket);
        // ok() tells only that an answer arrived; the status must be checked as well, or a reply
        // of another kind would pass as a refusal.
        if (reply.ok() && reply->status == 503) ++refused;
      }
    });
  }
  for (std::thread& player : players) player.join();
  ASSERT_TRUE(cluster.StartAgain());
  program.End();

  // 8 players with 150 requests each make 1200. A request that was dropped or hung up on would
  // leave the number short.
  EXPECT_EQ(refused.load(), kPlayers * kRequestsEach) << "each request answered 1123 while the database was down";
  const std::vector<std::string> lines = Lines(log);
  const std::size_t written = lines.size() - before;
  // One line per kind of failure per 10 s (connect, a dropped connection, the statement that
  // found it), whatever the number of requests, plus the stop lines.
  EXPECT_LE(written, 12u) << "lines for " << kPlayers * kRequestsEach << " failed requests";
}

// logrotate moves the file away, then signals: the server writes on in a new file of the same
// name, the start and stop lines included.
TEST(OperationsLog, SigusrOneAndSighupOpenTheLogFileAgainAfterItWasMoved) {
  if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
  TempFolder temp;
  const std::string log = temp.path + "/server.log";
  Program program({"--data-dir", temp.path + "/data", "--listen", "127.0.0.1:0", "--log-file", log});
  ASSERT_GT(program.port(), 0);
  server::HttpClient client("127.0.0.1", program.port());
  for (int signal : {SIGUSR1, SIGHUP}) {
    const std::string moved = log + "." + std::to_string(signal);
    std::filesystem::rename(log, moved);
    ASSERT_EQ(kill(program.pid(), signal), 0);
    bool reopened = false;
    for (int attempt = 0; attempt < 100 && !reopened; ++attempt) {
      ASSERT_TRUE(client.Send("GET", "/health", "").ok());
      reopened = Containing(Lines(log), "route=\"GET /health\"") > 0;
      if (!reopened) std::this_thread::sleep_for(50ms);
    }
    EXPECT_TRUE(reopened) << "signal " << signal << ": the access lines go to a new " << log;
  }
  EXPECT_EQ(program.End(), 0) << "neither signal stopped it";
  EXPECT_EQ(Containing(Lines(log + "." + std::to_string(SIGUSR1)), "listening on http://127.0.0.1:"), 1u);
  const std::vector<std::string> last = Lines(log);
  EXPECT_EQ(Containing(last, "stopping (SIGTERM)"), 1u);
  EXPECT_EQ(Containing(last, "info stopped"), 1u);
}

// The open-file limit bounds the connections: it is raised to the hard limit at start, and a
// hard limit below what --max-connections needs is warned of.
TEST(OperationsLog, AnOpenFileLimitBelowTheConnectionLimitIsRaisedAndWarnedOf) {
  if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
  TempFolder temp;
  const std::string log = temp.path + "/server.log";
  const std::string command = "ulimit -S -n 256 && ulimit -H -n 512 && exec " + kProgram + " --data-dir " + temp.path +
                              "/data --listen 127.0.0.1:0 --log-file " + log + " --max-connections 10000 --drain-delay 0";
  const pid_t child = fork();
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  bool warned = false;
  for (int attempt = 0; attempt < 200 && !warned; ++attempt) {
    warned = Containing(Lines(log), "listening on") > 0;
    if (!warned) std::this_thread::sleep_for(50ms);
  }
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(Containing(Lines(log), "the open-file limit is 512 (hard limit 512), below the 10080"), 1u)
      << "raised from 256 to the hard limit, and still short";
}

}  // namespace
}  // namespace pairly_test
