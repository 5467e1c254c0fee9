// The daily challenge on PostgreSQL: 10,000 players submitting their checked result within one
// minute, with 100,000 times already on the day's board, and the top and around-player queries
// on that board. Prints submissions per second and the latencies' p50/p99; it asserts nothing.
//
// The service runs in this process on a loopback port against a throw-away PostgreSQL server
// (the one the server tests use); without PostgreSQL it says why and stops.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "Deal/Board.h"
#include "Server/Client/HttpClient.h"
#include "Server/ManualClock.h"
#include "Server/Server.h"
#include "Server/PostgresCluster.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBoardEntries = 100'000;
constexpr int kSubmitters = 10'000;
constexpr int kConnections = 32;
constexpr int kQueries = 2'000;
// 2027-01-04T10:00:00Z
constexpr std::int64_t kNowMs = 1'799'056'800'000;

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(share * static_cast<double>(values.size())))];
}

bool Psql(const std::string& url, const std::string& sql) {
  const std::string command = "psql -q -v ON_ERROR_STOP=1 '" + url + "' -c \"" + sql + "\" > /dev/null";
  return std::system(command.c_str()) == 0;
}

struct Player {
  std::string ticket;
};

// One worker's share of a run: each call made on its own keep-alive connection.
template <class Call>
std::vector<double> RunSpread(int count, unsigned short port, Call call) {
  std::vector<std::vector<double>> latencies(kConnections);
  std::atomic<int> next{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < kConnections; ++w) {
    workers.emplace_back([&, w] {
      server::HttpClient client("127.0.0.1", port);
      for (int i = next++; i < count; i = next++) {
        const auto start = Clock::now();
        call(client, i);
        latencies[static_cast<std::size_t>(w)].push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      }
    });
  }
  for (auto& worker : workers) worker.join();
  std::vector<double> all;
  for (auto& part : latencies) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace

int main() {
  pairly_test::PostgresCluster& cluster = pairly_test::PostgresCluster::Instance();
  if (!cluster.Available()) {
    std::printf("daily_challenge: no PostgreSQL here (%s); nothing measured\n", cluster.whyNot().c_str());
    return 0;
  }
  const std::string url = cluster.NewDatabase();
  const std::string dataDir = "/tmp/pairly-bench-daily-" + std::to_string(::getpid());
  std::filesystem::create_directories(dataDir);
  server::ServerConfig config;
  config.dataDir = dataDir;
  config.databaseUrl = url;
  config.clock = std::make_shared<server::ManualClock>(kNowMs);
  server::Server service(config);
  if (const auto started = service.Start(); !started) {
    std::printf("daily_challenge: the service did not start: %s\n", started.error().message.c_str());
    return 1;
  }
  const unsigned short port = service.port();
  server::HttpClient setup("127.0.0.1", port);

  // The day's seed, and the board's perfect taps.
  auto first = setup.Post("/v1/auth/device", {{"AndroidDeviceId", "bench-seed"}, {"CreateAccount", true}});
  const std::string firstTicket = first->Json()["SessionTicket"];
  const nlohmann::json today = setup.Post("/v1/daily/today", nlohmann::json::object(), firstTicket)->Json();
  deal::Random random(today["Seed"].get<std::uint64_t>());
  const deal::Board board = deal::Board::Deal(today["Cards"].get<int>() / 2, random);
  std::vector<int> taps;
  for (int i = 0; i < board.size(); ++i) {
    if (board.Partner(i) > i) taps.insert(taps.end(), {i, board.Partner(i)});
  }

  // 100,000 times already on the day's board, written straight into the tables.
  const std::int64_t dayStart = kNowMs - kNowMs % 86'400'000;
  const std::string n = std::to_string(kBoardEntries);
  if (!Psql(url, "INSERT INTO players (id, entity_id, created_at, last_login_at) SELECT 'B' || g, 'E' || g, 0, 0 "
                 "FROM generate_series(1, " + n + ") g") ||
      !Psql(url, "INSERT INTO statistics (player_id, name, period_start, value, updated_at) SELECT 'B' || g, "
                 "'DailyChallenge', " + std::to_string(dayStart) + ", 5000 + (g * 7919) % 600000, g FROM generate_series(1, " +
                 n + ") g") ||
      !Psql(url, "ANALYZE")) {
    std::printf("daily_challenge: could not fill the board\n");
    return 1;
  }

  // 10,000 players sign in (not measured) and submit (measured).
  std::vector<Player> players(kSubmitters);
  RunSpread(kSubmitters, port, [&](server::HttpClient& client, int i) {
    auto signIn = client.Post("/v1/auth/device", {{"AndroidDeviceId", "bench-" + std::to_string(i)}, {"CreateAccount", true}});
    if (signIn) players[static_cast<std::size_t>(i)].ticket = signIn->Json().value("SessionTicket", "");
  });
  std::atomic<int> refused{0};
  const auto submitStart = Clock::now();
  const std::vector<double> submitMs = RunSpread(kSubmitters, port, [&](server::HttpClient& client, int i) {
    const nlohmann::json body = {{"Day", today["Day"]}, {"TimeMs", 6000 + (i * 37) % 90000},
                                 {"Attempts", taps.size() / 2}, {"Taps", taps}};
    auto reply = client.Post("/v1/daily/submit", body, players[static_cast<std::size_t>(i)].ticket);
    if (!reply || reply->status != 200) ++refused;
  });
  const double submitSeconds = std::chrono::duration<double>(Clock::now() - submitStart).count();

  const std::vector<double> topMs = RunSpread(kQueries, port, [&](server::HttpClient& client, int i) {
    client.Post("/v1/leaderboard/get", {{"StatisticName", "DailyChallenge"}, {"MaxResultsCount", 10}},
                players[static_cast<std::size_t>(i)].ticket);
  });
  const std::vector<double> aroundMs = RunSpread(kQueries, port, [&](server::HttpClient& client, int i) {
    client.Post("/v1/leaderboard/around-player", {{"StatisticName", "DailyChallenge"}, {"MaxResultsCount", 5}},
                players[static_cast<std::size_t>(i)].ticket);
  });

  std::printf("daily_challenge on PostgreSQL, %d entries on the board, %d connections\n", kBoardEntries, kConnections);
  std::printf("  submit        %d in %.1f s: %.0f/s (refused %d)  p50 %.2f ms  p99 %.2f ms\n", kSubmitters, submitSeconds,
              kSubmitters / submitSeconds, refused.load(), Percentile(submitMs, 0.5), Percentile(submitMs, 0.99));
  std::printf("  top 10        %d queries  p50 %.2f ms  p99 %.2f ms\n", kQueries, Percentile(topMs, 0.5),
              Percentile(topMs, 0.99));
  std::printf("  around player %d queries  p50 %.2f ms  p99 %.2f ms\n", kQueries, Percentile(aroundMs, 0.5),
              Percentile(aroundMs, 0.99));
  service.Stop();
  std::filesystem::remove_all(dataDir);
  return refused.load() == 0 ? 0 : 1;
}
