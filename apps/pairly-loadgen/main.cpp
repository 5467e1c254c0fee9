// pairly-loadgen: many simulated players against a running pairly-server on this machine, and
// the raw SQLite write ceiling to set its figures beside.
#include <CLI/CLI.hpp>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <iostream>

#include "Attack.h"
#include "LoadReport.h"
#include "LoadRun.h"
#include "ProcessMemory.h"
#include "ServerAddress.h"
#include "SqliteCeiling.h"

namespace {

// Runs the SQLite measurement and returns the exit code for the process. With an empty folder it
// makes a temporary one and removes it whole afterwards; a folder named by the user is left in
// place.
int MeasureCeiling(std::string folder, double seconds) {
  const bool temporary = folder.empty();
  if (temporary) {
    char pattern[] = "/tmp/pairly-ceiling-XXXXXX";
    // mkdtemp writes the real name over the X characters, so pattern has to be a writable array
    // and not a pointer to a literal.
    if (mkdtemp(pattern) == nullptr) {
      std::cerr << "pairly-loadgen: cannot make a temporary folder\n";
      return 1;
    }
    folder = pattern;
  }
  std::string why;
  const auto figures = loadgen::SqliteCeiling::Measure(folder, seconds, why);
  // Done before the result is checked, so the temporary folder goes away after a failed
  // measurement too.
  if (temporary) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  if (!figures) {
    std::cerr << "pairly-loadgen: " << why << "\n";
    return 1;
  }
  // The --seconds range starts at 0.1, so the measured time is above zero and the division is
  // defined. For example, 30000 transactions in 10.0 s print as 3000.0 tx/s.
  std::printf("sqlite-ceiling: %lld write transactions in %.1f s, %.1f tx/s (one connection, WAL, "
              "synchronous=NORMAL; each updates a balance row and appends a ledger row)\n",
              static_cast<long long>(figures->transactions), figures->seconds,
              static_cast<double>(figures->transactions) / figures->seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"pairly-loadgen: simulated players against a pairly-server on this machine"};
  loadgen::LoadOptions options;
  std::string route = "play";
  bool ceiling = false;
  std::string ceilingDir;
  app.add_option("--server", options.server,
                 "The server, http://127.0.0.1:PORT (loopback only); several, separated by commas, share the "
                 "players in turn");
  app.add_option("--players", options.players, "Simulated players, each on its own connection")
      ->check(CLI::Range(1, 4096))
      ->capture_default_str();
  app.add_option("--seconds", options.seconds, "How long the players play after signing in")
      ->check(CLI::Range(0.1, 600.0))
      ->capture_default_str();
  app.add_option("--route", route,
                 "play (the game's round; each player's grants within --grants-per-minute, so a run against the "
                 "shipped title has no errors), reads, health, or a grant flood: mixed (the game's round with a "
                 "grant in every round) or functions (grants only) - a flood needs a title copy with the grant "
                 "limit lifted (GrantsPerMinute in its grants.json), or the server refuses most grants (4043)")
      ->check(CLI::IsMember({"play", "mixed", "reads", "functions", "health"}))
      ->capture_default_str();
  app.add_option("--grants-per-minute", options.grantsPerMinute,
                 "The play route's grants per account a minute: the title's GrantsPerMinute")
      ->check(CLI::Range(1, 1'000'000'000))
      ->capture_default_str();
  app.add_option("--threads", options.threads, "Threads driving the connections")
      ->check(CLI::Range(1, 64))
      ->capture_default_str();
  app.add_option("--max-requests", options.maxRequests, "Stop after this many requests in all")
      ->check(CLI::Range(std::int64_t{1}, std::int64_t{1'000'000'000}))
      ->capture_default_str();
  app.add_option("--server-pid", options.serverPid, "Report this server process's memory during and after the run");
  std::string attack = "none";
  app.add_option("--attack", attack,
                 "Attack the server while the players play: upload (unfinished uploads to made-up addresses), "
                 "password-flood (wrong passwords for one account) or odd-requests (malformed and odd requests)")
      ->check(CLI::IsMember({"none", "upload", "password-flood", "odd-requests"}))
      ->capture_default_str();
  app.add_option("--attackers", options.attackers, "Attacking connections (default: 300 upload, 48 password-flood, 32 odd-requests)")
      ->check(CLI::Range(1, 4096));
  app.add_option("--settle-seconds", options.settleSeconds, "Wait this long after the run before reading the server's memory again")
      ->check(CLI::Range(0.0, 600.0))
      ->capture_default_str();
  app.add_flag("--one-account", options.oneAccount,
               "Every player signs in as the same account: many sessions on one wallet (with --route functions, "
               "concurrent grants to one balance)");
  app.add_flag("--sqlite-ceiling", ceiling, "Measure raw SQLite write transactions per second instead");
  app.add_option("--data-dir", ceilingDir, "Folder for the --sqlite-ceiling database (default: a temporary one)");
  CLI11_PARSE(app, argc, argv);

  if (ceiling) return MeasureCeiling(ceilingDir, options.seconds);
  if (options.server.empty()) {
    std::cerr << "pairly-loadgen: --server is required (or --sqlite-ceiling)\n";
    return 2;
  }
  std::string why;
  const auto servers = loadgen::ServerAddress::ParseList(options.server, why);
  if (!servers) {
    std::cerr << "pairly-loadgen: " << why << "\n";
    return 2;
  }
  options.route = *loadgen::ParseRoute(route);
  options.attack = *loadgen::ParseAttack(attack);
  if (options.attackers == 0) options.attackers = loadgen::DefaultAttackers(options.attack);

  std::optional<loadgen::Attack> attacking;
  if (options.attack != loadgen::AttackKind::None) {
    attacking.emplace(options.attack, options.attackers, servers->front());
    if (!attacking->Prepare(why)) {
      std::cerr << "pairly-loadgen: cannot prepare the attack: " << why << "\n";
      return 1;
    }
  }
  const loadgen::RunFigures figures = loadgen::LoadRun::Run(options, *servers, attacking ? &*attacking : nullptr);
  std::optional<loadgen::MemoryFigures> memory;
  if (options.serverPid > 0) {
    std::this_thread::sleep_for(std::chrono::duration<double>(options.settleSeconds));
    memory = loadgen::ProcessMemory::Read(options.serverPid);
  }
  for (const std::string& failure : figures.stats.failures()) std::cerr << "pairly-loadgen: failed " << failure << "\n";
  loadgen::LoadReport::Print(std::cout, options, figures, memory);
  return figures.stats.totalErrors() == 0 ? 0 : 1;
}
