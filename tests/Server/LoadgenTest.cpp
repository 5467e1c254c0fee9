// The load generator against a server of the test's own, briefly: it plays every request kind
// of its route with no errors, counts exactly what the server answered, keeps to its bounds,
// deals players to several servers and reports each, signs every player in as one account when
// asked, reports failures as failures, and never sends anywhere but loopback. By default its
// players keep to the shipped title's grant limit; the floods need a title with it lifted.
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "Server/Admin/AdminCommands.h"
#include "Server/Http/Metrics.h"
#include "Server/SystemClock.h"
#include "SeedCopy.h"
#include "ServerFixture.h"

namespace pairly_test {
namespace {

// Runs the built load generator as a child process and judges it by its exit code and its printed
// report. A test passes an argument string through the shell, gets the merged output back, and
// picks the per-kind rows and the total on the last line out of that text. Where a server runs
// inside the test process, its own counters are read too, so the client's numbers can be held
// against the server's. The tests without a server cover refused connections, rejected addresses
// and the raw database measurement.
const std::string kLoadgen = std::string(PAIRLY_BIN_DIR) + "/pairly-loadgen";

struct LoadgenRun {
  // Stays -1 when the program could not be started or did not exit normally, a value that no real
  // exit code (0 to 255) can take.
  int exitCode = -1;
  std::string output;
};

// The shell splits the arguments on spaces. stderr is folded into stdout, so error messages land
// in the same text that the tests search and print. The call blocks until the program has closed
// its output and ended.
LoadgenRun RunLoadgen(const std::string& arguments) {
  LoadgenRun run;
  FILE* out = popen((kLoadgen + " " + arguments + " 2>&1").c_str(), "r");
  if (out == nullptr) return run;
  // A line longer than 511 characters arrives in several pieces, which the appending joins again.
  char chunk[512];
  while (std::fgets(chunk, sizeof chunk, out)) run.output += chunk;
  // pclose returns a wait status, not the exit code: on Linux an exit code of 2 comes back as 512
  // and has to be unpacked. A child ended by a signal has no exit code and yields -1.
  const int status = pclose(out);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

struct KindRow {
  std::uint64_t count = 0;
  std::uint64_t errors = 0;
};

// The report's table: kind, count, errors, req/s, p50, p99.
std::map<std::string, KindRow> Rows(const std::string& output) {
  std::map<std::string, KindRow> rows;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string kind;
    KindRow row;
    // Read only to prove that the line is a full table row; the values are dropped.
    double rate = 0, p50 = 0, p99 = 0;
    // Reading stops at the first field that does not parse, which filters out headings and
    // summaries. For "total: 40 requests, 0 errors" the kind becomes "total:" and the count 40,
    // but "requests," is no number, so no row is stored.
    if (fields >> kind >> row.count >> row.errors >> rate >> p50 >> p99) rows[kind] = row;
  }
  return rows;
}

// Skips trailing newlines first: for "a\nb\n" the last character kept is at 2, the newline before
// it at 1, and the result is "b". Text of nothing but newlines gives an empty string, and a single
// line comes back whole.
std::string LastLine(const std::string& output) {
  const std::size_t end = output.find_last_not_of('\n');
  if (end == std::string::npos) return {};
  const std::size_t newline = output.rfind('\n', end);
  const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
  return output.substr(start, end - start + 1);
}

// Gives 0 when the last line is not a total, so a run that broke off fails against a positive
// expected number.
std::uint64_t TotalOf(const std::string& output) {
  std::uint64_t total = 0;
  std::sscanf(LastLine(output).c_str(), "total: %lu requests", &total);
  return total;
}

// Ties the kind names printed by the load generator to the routes under which the server counts. A
// kind that is played but absent here gets no check of its own, yet it makes the sum of the rows
// fall short of the printed total.
const std::map<std::string, std::string> kRouteOfKind = {
    {"sign-in", "POST /v1/auth/device"},       {"server-time", "POST /v1/title/time"},
    {"catalog", "POST /v1/title/catalog"},     {"store", "POST /v1/title/store"},
    {"title-data", "POST /v1/title/data"},     {"inventory", "POST /v1/player/inventory"},
    {"data-get", "POST /v1/player/data/get"},  {"data-update", "POST /v1/player/data/update"},
    {"function", "POST /v1/functions/execute"}, {"purchase", "POST /v1/player/purchase"},
    {"health", "GET /health"},
};

class Loadgen : public ServerTest {
 protected:
  // Its players grant far faster than a person playing can; a title for load runs lifts the limit.
  void Configure(server::ServerConfig& settings) override {
    // The next line edits a seed file, so the test works on its own copy and leaves the shipped
    // one alone.
    settings.seedDir = CopyShippedSeed(tempDir);
    EditSeedJson(settings.seedDir, "grants.json", [](nlohmann::json& grants) { grants["GrantsPerMinute"] = 1000000; });
  }
  void SetUp() override {
    // Checked before the base class sets up, because the skip returns from here and no server is
    // then started for a test that will not run.
    if (!std::filesystem::exists(kLoadgen)) GTEST_SKIP() << kLoadgen << " is not built";
    ServerTest::SetUp();
  }
  LoadgenRun Load(const std::string& arguments) {
    return RunLoadgen("--server " + service->baseUrl() + " " + arguments);
  }
};

struct RouteCase {
  const char* route;
  std::vector<std::string> kinds;
};

TEST_P(Loadgen, EachRoutePlaysItsKindsWithoutErrorsAndCountsWhatTheServerAnswered) {
  const std::vector<RouteCase> cases = {
      {"play",
       {"sign-in", "server-time", "catalog", "store", "title-data", "inventory", "data-get", "data-update", "function",
        "purchase"}},
      {"mixed",
       {"sign-in", "server-time", "catalog", "store", "title-data", "inventory", "data-get", "data-update", "function",
        "purchase"}},
      {"reads", {"sign-in", "server-time", "catalog", "store", "title-data", "inventory"}},
      {"functions", {"sign-in", "function"}},
      {"health", {"health"}},
  };
  for (const RouteCase& test : cases) {
    SCOPED_TRACE(test.route);
    std::map<std::string, std::uint64_t> before;
    for (const auto& [kind, route] : kRouteOfKind) before[kind] = service->metrics().Count(route);
    const LoadgenRun run = Load("--players 6 --seconds 0.5 --threads 2 --route " + std::string(test.route) +
                                " --server-pid " + std::to_string(getpid()));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(LastLine(run.output), ::testing::MatchesRegex("total: [0-9]+ requests, 0 errors, [0-9.]+ req/s"))
        << run.output;
    EXPECT_NE(run.output.find("server memory: "), std::string::npos) << run.output;
    const auto rows = Rows(run.output);
    std::uint64_t sum = 0;
    for (const auto& [kind, route] : kRouteOfKind) {
      const bool expected = std::find(test.kinds.begin(), test.kinds.end(), kind) != test.kinds.end();
      const auto row = rows.find(kind);
      ASSERT_EQ(row != rows.end(), expected) << kind << "\n" << run.output;
      const std::uint64_t answered = service->metrics().Count(route) - before[kind];
      if (!expected) continue;
      EXPECT_GT(row->second.count, 0u) << kind;
      EXPECT_EQ(row->second.errors, 0u) << kind;
      EXPECT_EQ(row->second.count, answered) << kind << ": the server answered a different number";
      sum += row->second.count;
    }
    EXPECT_EQ(TotalOf(run.output), sum);
  }
  EXPECT_EQ(Rows(Load("--players 6 --seconds 0.2").output)["sign-in"].count, 6u) << "one sign-in per player";
}

TEST_P(Loadgen, AnAttackRunsBesideThePlayersAndCountsWhatTheServerAnswered) {
  for (const char* attack : {"upload", "password-flood", "odd-requests"}) {
    SCOPED_TRACE(attack);
    const LoadgenRun run = Load("--players 2 --seconds 0.5 --attackers 4 --attack " + std::string(attack) +
                                " --server-pid " + std::to_string(getpid()));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The players were not hurt, and the attackers heard back from the server.
    EXPECT_THAT(LastLine(run.output), ::testing::MatchesRegex("total: [0-9]+ requests, 0 errors, [0-9.]+ req/s"))
        << run.output;
    // The 4 is the number of connections asked for above, and [1-9][0-9]* turns down a run in
    // which nothing was answered.
    EXPECT_THAT(run.output, ::testing::ContainsRegex("attack " + std::string(attack) +
                                                     ": 4 connections, [0-9]+ requests, [1-9][0-9]* answered"))
        << run.output;
    // Worded differently from the "server memory: " line of the route test, so neither search can
    // match the other's line.
    EXPECT_NE(run.output.find("server memory while playing: "), std::string::npos) << run.output;
  }
}

TEST_P(Loadgen, StopsAtTheRequestBudget) {
  // The budget has to end the run long before the 30 seconds are up. The total is compared
  // exactly, so one request too many from players sending side by side would show.
  const LoadgenRun run = Load("--players 4 --seconds 30 --max-requests 40");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(TotalOf(run.output), 40u) << run.output;
}

// A port held by a socket that never listens: every connection to it is refused, and no other
// test's server can take it meanwhile.
class RefusingPort {
 public:
  // Port 0 in the zeroed address lets the system choose a free port, and getsockname reads back
  // which one it was. If any step fails, m_port stays 0, and the test stops at its check for a
  // port above 0.
  RefusingPort() : m_fd(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (m_fd >= 0 && bind(m_fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
      // The port is stored in network byte order: 8080 read without the conversion on a
      // little-endian machine would be 36895.
      m_port = ntohs(address.sin_port);
    }
  }
  ~RefusingPort() {
    if (m_fd >= 0) close(m_fd);
  }
  // A copy would close the same descriptor a second time, by when the number may belong to another
  // open file.
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  int port() const { return m_port; }

 private:
  int m_fd;
  int m_port = 0;
};

TEST(LoadgenFailures, FailedRequestsAreCountedAndTheRunFails) {
  if (!std::filesystem::exists(kLoadgen)) GTEST_SKIP() << kLoadgen << " is not built";
  // Has to outlive the run below, since its destructor gives the port back and something else
  // could then answer there.
  const RefusingPort refusing;
  ASSERT_GT(refusing.port(), 0);
  const LoadgenRun run =
      RunLoadgen("--server http://127.0.0.1:" + std::to_string(refusing.port()) + " --players 2 --seconds 0.3");
  // Code 1 means that requests failed, while the address tests expect 2 for arguments that are
  // turned down.
  EXPECT_EQ(run.exitCode, 1) << run.output;
  const auto rows = Rows(run.output);
  ASSERT_TRUE(rows.contains("sign-in")) << run.output;
  EXPECT_GT(rows.at("sign-in").errors, 0u);
  EXPECT_EQ(rows.at("sign-in").errors, rows.at("sign-in").count);
  EXPECT_EQ(rows.size(), 1u) << "nothing but sign-ins is tried without a session";
  EXPECT_THAT(LastLine(run.output), ::testing::MatchesRegex("total: [0-9]+ requests, [1-9][0-9]* errors, .*"));
}

TEST_P(Loadgen, PlayersAreDealtToTheServersInTurnAndEachIsReported) {
  // A second server: on the same PostgreSQL database, or on a SQLite file of its own.
  server::ServerConfig second = config;
  second.dataDir = tempDir + "/second";
  std::filesystem::create_directories(second.dataDir);
  server::Server other(second);
  ASSERT_TRUE(other.Start().ok());
  const std::vector<const server::Server*> servers = {service.get(), &other};
  const std::vector<std::string> reads = {"server-time", "catalog", "store", "title-data", "inventory"};
  std::vector<std::map<std::string, std::uint64_t>> before(servers.size());
  for (std::size_t s = 0; s < servers.size(); ++s) {
    for (const auto& [kind, route] : kRouteOfKind) before[s][kind] = servers[s]->metrics().Count(route);
  }

  const LoadgenRun run =
      RunLoadgen("--server " + service->baseUrl() + "," + other.baseUrl() + " --players 6 --seconds 0.5 --route reads");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_THAT(LastLine(run.output), ::testing::MatchesRegex("total: [0-9]+ requests, 0 errors, [0-9.]+ req/s"))
      << run.output;
  const auto rows = Rows(run.output);
  std::uint64_t played = 0;
  for (std::size_t s = 0; s < servers.size(); ++s) {
    SCOPED_TRACE(servers[s]->baseUrl());
    const auto answered = [&](const std::string& kind) {
      return servers[s]->metrics().Count(kRouteOfKind.at(kind)) - before[s][kind];
    };
    EXPECT_EQ(answered("sign-in"), 3u) << "half of the six players";
    std::uint64_t readsAnswered = 0;
    for (const std::string& kind : reads) readsAnswered += answered(kind);
    const std::string name = servers[s]->baseUrl().substr(std::string("http://").size());
    ASSERT_TRUE(rows.contains(name)) << run.output;
    EXPECT_GT(rows.at(name).count, 0u);
    EXPECT_EQ(rows.at(name).count, readsAnswered) << "the report's line for this server";
    EXPECT_EQ(rows.at(name).errors, 0u);
    played += rows.at(name).count;
  }
  EXPECT_EQ(rows.at("all").count, played) << "the servers' lines add up to the whole";
}

TEST_P(Loadgen, OneAccountSignsEveryPlayerInAsTheSamePlayer) {
  const LoadgenRun run = Load("--players 4 --seconds 0.3 --route functions --one-account");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const auto rows = Rows(run.output);
  ASSERT_TRUE(rows.contains("function")) << run.output;
  EXPECT_GT(rows.at("function").count, 0u);
  EXPECT_EQ(rows.at("sign-in").count, 4u);
  service->Stop();
  auto admin = server::AdminCommands::Open(config, false);
  ASSERT_TRUE(admin.ok()) << admin.error().message;
  auto listed = admin.value()->ListPlayers(100);
  ASSERT_TRUE(listed.ok());
  EXPECT_NE(listed->find("\n1 player(s)"), std::string::npos) << *listed;
}

PAIRLY_BOTH_BACKENDS(Loadgen);

// The shipped title, on the wall clock whose minutes its grant limit counts.
class LoadgenShippedTitle : public ServerTest {
 protected:
  void Configure(server::ServerConfig& settings) override { settings.clock = std::make_shared<server::SystemClock>(); }
  void SetUp() override {
    if (!std::filesystem::exists(kLoadgen)) GTEST_SKIP() << kLoadgen << " is not built";
    ServerTest::SetUp();
  }
};

TEST_P(LoadgenShippedTitle, ByDefaultPlayersKeepToItsGrantLimitAndAFloodIsRefused) {
  struct Case {
    std::string arguments;
    bool clean;                   // exits 0 with no errors
    std::uint64_t mostFunctions;  // grants answered, two minutes' worth at most
  };
  const Case cases[] = {
      {"--players 4 --seconds 1.5", true, 4 * 30 * 2},
      {"--players 4 --seconds 1.5 --one-account", true, 30 * 2},
      // Grants only, one after the other: past the limit within a second even on a slow machine.
      {"--players 2 --seconds 1.5 --route functions", false, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.arguments);
    const LoadgenRun run = RunLoadgen("--server " + service->baseUrl() + " --threads 2 " + test.arguments);
    const auto rows = Rows(run.output);
    ASSERT_TRUE(rows.contains("function")) << run.output;
    if (test.clean) {
      EXPECT_EQ(run.exitCode, 0) << run.output;
      EXPECT_THAT(LastLine(run.output), ::testing::MatchesRegex("total: [0-9]+ requests, 0 errors, [0-9.]+ req/s"))
          << run.output;
      EXPECT_GT(rows.at("function").count, 0u);
      EXPECT_LE(rows.at("function").count, test.mostFunctions);
    } else {
      EXPECT_EQ(run.exitCode, 1) << run.output;
      EXPECT_GT(rows.at("function").errors, 0u);
      EXPECT_NE(run.output.find("4043"), std::string::npos) << run.output;
    }
  }
  const LoadgenRun help = RunLoadgen("--help");
  EXPECT_NE(help.output.find("limit lifted"), std::string::npos) << "the floods say what they need\n" << help.output;
}

PAIRLY_BOTH_BACKENDS(LoadgenShippedTitle);

TEST(LoadgenAddress, OnlyLoopbackAddressesAreAccepted) {
  if (!std::filesystem::exists(kLoadgen)) GTEST_SKIP() << kLoadgen << " is not built";
  struct Case {
    const char* server;
    const char* says;
  };
  const Case cases[] = {
      {"http://10.1.2.3:8390", "only sends to loopback"},
      {"http://192.168.0.1:8390", "only sends to loopback"},
      {"http://0.0.0.0:8390", "only sends to loopback"},
      {"http://[::ffff:10.0.0.1]:8390", "only sends to loopback"},
      {"http://example.com:8390", "names are not looked up"},
      {"https://127.0.0.1:8390", "must start with http://"},
      {"http://127.0.0.1", "needs a port"},
      {"http://127.0.0.1:8390/v1", "takes no path"},
      {"http://127.0.0.1:8390,http://10.1.2.3:8390", "only sends to loopback"},  // every one of a list
      {"http://127.0.0.1:8390,", "must start with http://"},
  };
  for (const Case& test : cases) {
    const LoadgenRun run = RunLoadgen(std::string("--server ") + test.server + " --players 1 --seconds 1");
    EXPECT_EQ(run.exitCode, 2) << test.server << "\n" << run.output;
    EXPECT_NE(run.output.find(test.says), std::string::npos) << test.server << "\n" << run.output;
    EXPECT_EQ(run.output.find("total:"), std::string::npos) << test.server << ": nothing may be sent";
  }
  for (const char* bound : {"--players 0", "--players 5000", "--seconds 0", "--seconds 601"}) {
    EXPECT_NE(RunLoadgen(std::string("--server http://127.0.0.1:1 ") + bound).exitCode, 0) << bound;
  }
}

TEST(LoadgenCeiling, MeasuresRawSqliteWritesAndCleansUp) {
  if (!std::filesystem::exists(kLoadgen)) GTEST_SKIP() << kLoadgen << " is not built";
  // mkdtemp writes the final name over the X characters, so this must be a writable array and not
  // a pointer to a literal.
  char pattern[] = "/tmp/pairly-ceiling-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  const LoadgenRun run = RunLoadgen("--sqlite-ceiling --seconds 0.2 --data-dir " + folder);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  long long transactions = 0;
  // sscanf matches from the first character, so this has to be the first thing printed, ahead of
  // any message on stderr. It returns the number of values read, here 1.
  EXPECT_EQ(std::sscanf(run.output.c_str(), "sqlite-ceiling: %lld write transactions", &transactions), 1) << run.output;
  EXPECT_GT(transactions, 0);
  // Must come before remove_all, which would delete any leftovers that this check is there to
  // find.
  EXPECT_TRUE(std::filesystem::is_empty(folder)) << "the measuring database is removed";
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace pairly_test
