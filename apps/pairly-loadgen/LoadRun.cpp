#include "LoadRun.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <unistd.h>

#include <memory>
#include <thread>
#include <vector>

#include "MemorySampler.h"
#include "RunLimits.h"
#include "SimulatedPlayer.h"

namespace loadgen {

namespace asio = boost::asio;

namespace {

struct Lane {
  explicit Lane(std::size_t servers) : stats(servers) {}
  asio::io_context io{1};
  std::vector<LoadStats> stats;  // one per server
  std::vector<std::unique_ptr<SimulatedPlayer>> players;
};

// Runs every lane's io_context on its own thread until its players have nothing left to do.
void RunLanes(std::vector<std::unique_ptr<Lane>>& lanes) {
  std::vector<std::thread> threads;
  for (auto& lane : lanes) {
    threads.emplace_back([&io = lane->io] {
      io.restart();
      io.run();
    });
  }
  for (std::thread& thread : threads) thread.join();
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

RunFigures LoadRun::Run(const LoadOptions& options, const std::vector<ServerAddress>& servers, Attack* attack) {
  std::vector<std::unique_ptr<Scenario>> scenarios;  // each server's Host header
  for (const ServerAddress& server : servers) {
    scenarios.push_back(std::make_unique<Scenario>(options.route, server.hostHeader()));
  }
  RunLimits limits(options.maxRequests);
  const int laneCount = std::max(1, std::min(options.threads, options.players));
  std::vector<std::unique_ptr<Lane>> lanes;
  for (int i = 0; i < laneCount; ++i) lanes.push_back(std::make_unique<Lane>(servers.size()));
  // Device ids differ from run to run, so every run starts with new accounts.
  const std::string runId = std::to_string(getpid()) + "-" +
                            std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
  // One budget per account: one for all when the players share one.
  std::vector<std::unique_ptr<GrantBudget>> budgets;
  for (int i = 0; i < (options.oneAccount ? 1 : options.players); ++i) {
    budgets.push_back(std::make_unique<GrantBudget>(options.grantsPerMinute));
  }
  for (int i = 0; i < options.players; ++i) {
    Lane& lane = *lanes[static_cast<std::size_t>(i % laneCount)];
    GrantBudget& budget = *budgets[options.oneAccount ? 0 : static_cast<std::size_t>(i)];
    const std::size_t server = static_cast<std::size_t>(i) % servers.size();
    const std::string device = "loadgen-" + runId + "-" + (options.oneAccount ? "shared" : std::to_string(i));
    lane.players.push_back(std::make_unique<SimulatedPlayer>(lane.io, servers[server], *scenarios[server], device,
                                                             lane.stats[server], limits, &budget));
  }

  RunFigures figures;
  const auto signInStart = std::chrono::steady_clock::now();
  for (auto& lane : lanes) {
    for (auto& player : lane->players) asio::post(lane->io, [&player] { player->SignIn(); });
  }
  RunLanes(lanes);
  figures.signInSeconds = SecondsSince(signInStart);

  std::optional<MemorySampler> sampler;
  if (options.serverPid > 0) sampler.emplace(options.serverPid);
  if (attack != nullptr) attack->Start();
  const auto playStart = std::chrono::steady_clock::now();
  limits.SetDeadline(playStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::duration<double>(options.seconds)));
  for (auto& lane : lanes) {
    for (auto& player : lane->players) asio::post(lane->io, [&player] { player->Play(); });
  }
  RunLanes(lanes);
  figures.playSeconds = SecondsSince(playStart);
  if (attack != nullptr) figures.attack = attack->Stop();
  if (sampler) figures.playResidentMaxKb = sampler->Stop();

  figures.byServer.resize(servers.size());
  for (const ServerAddress& server : servers) figures.serverNames.push_back(server.hostHeader());
  for (auto& lane : lanes) {
    for (std::size_t server = 0; server < servers.size(); ++server) {
      figures.byServer[server].Merge(lane->stats[server]);
      figures.stats.Merge(lane->stats[server]);
    }
  }
  return figures;
}

}  // namespace loadgen
