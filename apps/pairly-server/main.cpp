// pairly-server: the game-backend service, and its admin commands.
#include <CLI/CLI.hpp>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>

#include "GameFiles.h"
#include "PasswordPrompt.h"
#include "Server/Admin/AdminCommands.h"
#include "Server/Admin/DatabaseBackup.h"
#include "Server/Console/OperatorAccounts.h"
#include "Server/DescriptorLimit.h"
#include "Server/HeapPolicy.h"
#include "Server/Log.h"
#include "Server/Server.h"
#include "Server/Utf8Text.h"
#include "TomlConfig.h"

namespace {

bool ParseHostPort(const std::string& text, std::string& address, unsigned short& portNumber) {
  const std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon + 1 >= text.size()) return false;
  std::string host = text.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  const std::string port = text.substr(colon + 1);
  if (host.empty() || port.find_first_not_of("0123456789") != std::string::npos || port.size() > 5) return false;
  const unsigned long number = std::stoul(port);
  if (number > 65535) return false;
  address = host;
  portNumber = static_cast<unsigned short>(number);
  return true;
}

// The PostgreSQL password from a file (its first line), the --config file's db-password or
// PAIRLY_DB_PASSWORD, so it need not be on the command line where every local user can read it.
bool ReadPassword(const std::string& file, const std::string& fromConfigFile, server::ServerConfig& config) {
  if (file.empty() && !fromConfigFile.empty()) {
    config.databasePassword = fromConfigFile;
    return true;
  }
  if (!file.empty()) {
    // Like a configuration file that holds the password: owner-only, or it is not used.
    struct stat status {};
    if (stat(file.c_str(), &status) == 0 && (status.st_mode & 077) != 0) {
      char mode[8];
      std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
      std::cerr << "pairly-server: " << server::Utf8Text::Escape(file)
                << " holds the database password but other users may read it (mode " << mode
                << "); make it owner-only (chmod 600)\n";
      return false;
    }
    std::ifstream in(file);
    if (!in || !std::getline(in, config.databasePassword)) {
      std::cerr << "pairly-server: cannot read the database password from " << server::Utf8Text::Escape(file) << "\n";
      return false;
    }
    if (!config.databasePassword.empty() && config.databasePassword.back() == '\r') config.databasePassword.pop_back();
    return true;
  }
  if (const char* fromEnvironment = std::getenv("PAIRLY_DB_PASSWORD")) config.databasePassword = fromEnvironment;
  return true;
}

bool ParsePublicUrl(std::string text, server::ServerConfig& config) {
  while (!text.empty() && text.back() == '/') text.pop_back();
  if (text.empty()) return true;
  const bool web = text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
  if (!web || text.find_first_of(" ?#") != std::string::npos) return false;
  config.publicUrl = text;
  return true;
}

// db-password is for the configuration file alone: on the command line every local user sees it.
bool PasswordOnCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--db-password" || argument.rfind("--db-password=", 0) == 0) return true;
  }
  return false;
}

int Fail(const server::ApiError& error) {
  std::cerr << "pairly-server: " << server::Utf8Text::Escape(error.message) << "\n";
  return 1;
}

int Print(const server::Result<std::string>& result) {
  if (!result) return Fail(result.error());
  std::cout << result.value();
  return 0;
}

// The start and stop lines go to standard output (what a terminal or a supervisor shows) and to
// the log (what an operator reads later).
void Say(const std::string& line) {
  std::cout << "pairly-server" << (line.rfind("listening", 0) == 0 ? " " : ": ") << line << std::endl;
  server::Log().info("{}", line);
}

// Stops the service, waiting for the requests in flight at most `drain` (their database waits
// are bounded by the database timeouts; this is the last guard): past it the process ends
// without them, so SIGTERM always ends the process.
void StopWithin(server::Server& service, std::chrono::seconds drain) {
  std::mutex mutex;
  std::condition_variable done;
  bool stopped = false;
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    if (done.wait_for(lock, drain, [&] { return stopped; })) return;
    Say("stopped (gave up on the requests still in flight after " + std::to_string(drain.count()) + " s)");
    std::_Exit(0);
  });
  service.Stop();
  {
    const std::lock_guard lock(mutex);
    stopped = true;
  }
  done.notify_one();
  watchdog.join();
}

// SIGHUP: the title again, and the log files opened again (logrotate); SIGUSR1: the log files only.
void Reopen(server::Server& service, int signal) {
  if (server::Status reopened = server::ReopenLog(); !reopened) {
    server::Log().error("{}", reopened.error().message);
  }
  if (signal == SIGHUP) (void)service.ReloadTitle();  // logs how it went; a failed reload keeps the title in use
}

int Serve(server::ServerConfig config, std::chrono::seconds drainDelay, std::chrono::seconds drainTimeout) {
  // The signals are taken by sigwait below, so every thread the server starts must block them.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGHUP);
  sigaddset(&signals, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  const std::size_t needed = config.http.maxConnections + config.workerThreads + 64;
  if (const std::string warning = server::DescriptorLimit::RaiseFor(needed); !warning.empty()) {
    server::Log().warn("{}", warning);
  }
  server::HeapPolicy::TuneForService();
  server::Server service(std::move(config));
  if (server::Status started = service.Start(); !started) return Fail(started.error());
  Say("listening on " + service.baseUrl() + " (database " + service.databaseDescription() + ")");
  if (const std::string console = service.consoleUrl(); !console.empty()) Say("console on " + console);
  int received = 0;
  while (sigwait(&signals, &received) == 0 && (received == SIGHUP || received == SIGUSR1)) Reopen(service, received);
  // SIGTERM (a supervisor, a rolling restart) drains first: /ready says 503 while requests are
  // still served, so the balancer moves players elsewhere before the port closes. SIGINT (a
  // person at a terminal), or a second SIGTERM, stops at once.
  if (received == SIGTERM && drainDelay.count() > 0) {
    Say("draining (SIGTERM): /ready answers 503 for " + std::to_string(drainDelay.count()) + " s before the stop");
    service.BeginDrain();
    const auto until = std::chrono::steady_clock::now() + drainDelay;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      timespec wait{static_cast<time_t>(left.count() / 1000000000), static_cast<long>(left.count() % 1000000000)};
      const int signal = sigtimedwait(&signals, nullptr, &wait);
      if (signal == SIGHUP || signal == SIGUSR1) Reopen(service, signal);
      if (signal == SIGTERM || signal == SIGINT) break;
    }
  }
  Say(std::string("stopping (") + (received == SIGINT ? "SIGINT" : "SIGTERM") + ")");
  StopWithin(service, drainTimeout);
  Say("stopped");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"pairly-server: the Pairly game-backend service"};
  server::ServerConfig config;
  // The title seed ships with the game's content, in the build tree or where it was installed.
  config.seedDir = pairly::FindGameFiles().content + "/title";
  std::string listen = "127.0.0.1:8390";
  app.config_formatter(std::make_shared<pairly_server::TomlConfig>());
  app.allow_config_extras(CLI::config_extras_mode::error);
  app.set_config("--config", "", "TOML file of settings, one key per option (data-dir = \"/srv/pairly\"); the "
                                 "options given here win over it");
  app.add_option("--data-dir", config.dataDir, "Folder of the service's files (the SQLite database by default)")
      ->capture_default_str();
  app.add_option("--db", config.databaseUrl, "sqlite:PATH or postgresql://... (default sqlite:DATA_DIR/pairly.db)");
  std::string durability = "full";
  app.add_option("--durability", durability,
                 "SQLite commits: full syncs each to the disk before answering; normal is faster, but a power cut "
                 "may lose the last answered writes")
      ->check(CLI::IsMember({"full", "normal"}))
      ->capture_default_str();
  std::string passwordFile;
  app.add_option("--db-password-file", passwordFile,
                 "File whose first line is the PostgreSQL password (else PAIRLY_DB_PASSWORD, else the --db address)");
  std::string configPassword;
  app.add_option("--db-password", configPassword, "The PostgreSQL password, in the --config file only")
      ->group("");
  std::string publicUrl;
  app.add_option("--public-url", publicUrl,
                 "Base of the file addresses handed to clients, such as https://files.example.com behind a proxy "
                 "(default: the listen address)");
  app.add_option("--listen", listen,
                 "IP address (or a name of the loopback, such as localhost) and port to listen on; port 0 picks a "
                 "free one")
      ->capture_default_str();
  app.add_option("--web-root", config.webRoot,
                 "Folder of the web build to serve at /play/ from this origin (default: none is served)");
  std::string consoleListen;
  app.add_flag("--console", config.console.enabled,
               "Serve the operator console (its pages and API, for operator accounts only) at /console/");
  app.add_option("--console-listen", consoleListen,
                 "Serve the console on this HOST:PORT of its own (an internal network's) instead of --listen");
  app.add_flag("--console-behind-tls", config.console.behindTls,
               "The console is reached through a TLS proxy only: its cookie is Secure even when the proxy sends no "
               "X-Forwarded-Proto");
  bool shippedWeb = false;
  app.add_flag("--web", shippedWeb,
               "Serve the web build installed with this server (share/pairly/web beside its bin/) at /play/");
  app.add_option("--title", config.titleId, "Title id the clients name")->capture_default_str();
  // No default shown: it is where this copy of the program was built or installed.
  app.add_option("--seed", config.seedDir,
                 "Title seed folder, loaded into an empty database (default: the title/ of the game's installed "
                 "content)");
  std::int64_t titleCheckSeconds = 5;
  app.add_option("--title-check-interval", titleCheckSeconds,
                 "Seconds between checks for a title imported by admin reimport-seed; a newer one is loaded "
                 "(SIGHUP loads it at once)")
      ->check(CLI::Range(1, 86400))->capture_default_str();
  std::int64_t serverListSeconds = 5;
  app.add_option("--server-list-interval", serverListSeconds,
                 "Seconds between this server's notes of itself in the database's server list (title revision, "
                 "readiness, headline metrics), which the console shows; one silent for three is shown as stale")
      ->check(CLI::Range(1, 3600))->capture_default_str();
  app.add_option("--io-threads", config.ioThreads, "Threads serving connections")->capture_default_str();
  app.add_option("--workers", config.workerThreads, "Threads doing database work")->capture_default_str();
  std::int64_t connectSeconds = config.dbTimeouts.connect.count();
  double statementSeconds = static_cast<double>(config.dbTimeouts.statement.count()) / 1000.0;
  app.add_option("--db-connect-timeout", connectSeconds, "Seconds to open a PostgreSQL connection before giving up")
      ->check(CLI::Range(1, 3600))->capture_default_str();
  app.add_option("--db-timeout", statementSeconds,
                 "Seconds one database statement may take; past it the request is answered 503 (1123)")
      ->check(CLI::Range(0.1, 3600.0))->capture_default_str();
  std::int64_t minFreeMiB = static_cast<std::int64_t>(config.minFreeDiskBytes >> 20);
  app.add_option("--min-free-disk", minFreeMiB,
                 "MiB the disk of a SQLite database must have free for /ready to say ready")
      ->check(CLI::Range(0, 1 << 30))->capture_default_str();
  std::string logFormat = "text";
  std::string logLevel = "info";
  std::string accessLog = "on";
  server::LogSettings logSettings;
  app.add_option("--log-format", logFormat, "text (one line per event) or json (one JSON object per line)")
      ->check(CLI::IsMember({"text", "json"}))->capture_default_str();
  app.add_option("--log-level", logLevel, "Least important level written: debug, info, warn or error")
      ->check(CLI::IsMember({"debug", "info", "warn", "error"}))->capture_default_str();
  app.add_option("--log-file", logSettings.file, "Append the log to this file instead of standard error");
  app.add_option("--access-log", accessLog, "on: an info line per request (id, peer, route, status, code, ms)")
      ->check(CLI::IsMember({"on", "off"}))->capture_default_str();
  double queueSeconds = 30;
  app.add_option("--request-queue-timeout", queueSeconds,
                 "Seconds a request may wait for a worker; one that waited longer is answered 503 (1123) unrun")
      ->check(CLI::Range(0.1, 3600.0))->capture_default_str();
  std::int64_t drainSeconds = 30;
  app.add_option("--drain-timeout", drainSeconds,
                 "Seconds SIGTERM waits for the requests in flight before the process ends without them")
      ->check(CLI::Range(1, 3600))->capture_default_str();
  std::int64_t drainDelaySeconds = 5;
  app.add_option("--drain-delay", drainDelaySeconds,
                 "Seconds SIGTERM keeps serving with /ready answering 503, so a load balancer takes the server out "
                 "before it stops accepting (0: stop at once)")
      ->check(CLI::Range(0, 3600))->capture_default_str();
  app.add_option("--trusted-proxy", config.trustedProxies,
                 "Networks of load balancers (10.0.0.0/8,192.0.2.7) whose Forwarded or X-Forwarded-For header names "
                 "the client; from any other peer those headers are ignored")
      ->delimiter(',');
  app.add_option("--password-threads", config.passwordLimits.threads,
                 "Threads checking passwords (each about 15 to 20 e-mail sign-ins a second); 0: one per core, at "
                 "most half of --workers")
      ->capture_default_str();
  std::int64_t passwordQueue = -1;
  app.add_option("--password-queue", passwordQueue,
                 "Password checks that may wait for a thread; more are answered 429; -1: as many as keep password "
                 "work within half of --workers (each check holds a worker)")
      ->check(CLI::Range(-1, 100000))->capture_default_str();
  server::HttpLimits& limits = config.http;
  app.add_option("--max-connections", limits.maxConnections,
                 "Open connections at most; one more is answered 503 and closed")
      ->check(CLI::Range(1, 1000000))->capture_default_str();
  app.add_option("--bodies-in-flight", limits.bodiesInFlightBytes,
                 "Bytes of request bodies all connections together may be receiving; past it a body is refused (503)")
      ->capture_default_str();
  app.add_option("--public-body-limit", limits.publicBodyBytes, "Largest body of a route that needs no session ticket")
      ->capture_default_str();
  app.add_option("--max-connections-per-address", limits.connectionsPerAddress,
                 "Open connections from one client address (--trusted-proxy peers aside); one more is answered 429 "
                 "and closed")
      ->check(CLI::Range(1, 1000000))->capture_default_str();
  std::int64_t idleSeconds = limits.idleTimeout.count();
  std::int64_t headerSeconds = limits.headerTimeout.count();
  std::int64_t stallSeconds = limits.bodyStallTimeout.count();
  std::int64_t bodySeconds = limits.bodyTimeout.count();
  std::int64_t firstRequestSeconds = limits.firstRequestTimeout.count();
  app.add_option("--idle-timeout", idleSeconds, "Seconds a kept-alive connection may wait for its next request")
      ->check(CLI::Range(1, 3600))->capture_default_str();
  app.add_option("--first-request-timeout", firstRequestSeconds,
                 "Seconds a new connection may take to send its first request")
      ->check(CLI::Range(1, 3600))->capture_default_str();
  app.add_option("--header-timeout", headerSeconds, "Seconds from a request's first byte to the end of its header")
      ->check(CLI::Range(1, 3600))->capture_default_str();
  app.add_option("--body-stall-timeout", stallSeconds, "Seconds a request body may send nothing")
      ->check(CLI::Range(1, 3600))->capture_default_str();
  app.add_option("--body-timeout", bodySeconds, "Seconds a whole request body may take")
      ->check(CLI::Range(1, 3600))->capture_default_str();

  // Last among the options, so it sees every one of them.
  app.add_flag_callback(
      "--print-config-example",
      [&app] {
        std::cout << pairly_server::TomlConfig::Example(app);
        throw CLI::Success();
      },
      "Print an example --config file with every setting and its default, and exit");

  CLI::App* admin = app.add_subcommand("admin", "Operator commands on the service's database");
  admin->require_subcommand(1);
  bool create = false;
  admin->add_flag("--create", create,
                  "Make the database (and its folder) when it is not there; without it a missing one is an error");
  std::int64_t limit = 100;
  CLI::App* players = admin->add_subcommand("players", "List players");
  players->add_option("--limit", limit, "At most this many")->capture_default_str();
  std::string playerId;
  std::int64_t ledgerRows = 20;
  CLI::App* show = admin->add_subcommand("show", "Show a player's balances and latest ledger rows");
  show->add_option("player", playerId, "Player id")->required();
  show->add_option("--ledger", ledgerRows, "Ledger rows to show")->capture_default_str();
  std::string code;
  std::int64_t amount = 0;
  std::string reason;
  CLI::App* grant = admin->add_subcommand("grant", "Add currency to a player's balance");
  CLI::App* charge = admin->add_subcommand("charge", "Take currency from a player's balance");
  for (CLI::App* command : {grant, charge}) {
    command->add_option("player", playerId, "Player id")->required();
    command->add_option("currency", code, "Currency code (GD, EG, TR, FC, FB)")->required();
    command->add_option("amount", amount, "A whole number from 1")->required()->check(CLI::Range(1, 2147483647));
    command->add_option("--reason", reason, "Label kept in the ledger");
  }
  CLI::App* reimport = admin->add_subcommand("reimport-seed", "Replace the title configuration with the seed folder's");
  reimport->add_option("--reason", reason, "Why, kept in the admin history");
  std::int64_t hours = 24;
  CLI::App* audit = admin->add_subcommand("audit", "List players whose server-function grants stand out");
  audit->add_option("--hours", hours, "Look back this many hours")->capture_default_str()->check(CLI::Range(1, 24 * 366));
  audit->add_option("--limit", limit, "At most this many lines per list")->capture_default_str();
  std::int64_t keepDays = 0;
  std::string file;
  CLI::App* archive = admin->add_subcommand(
      "archive-ledger", "Move ledger rows older than --before-days into a file; balances keep adding up");
  archive->add_option("--before-days", keepDays, "Archive the rows older than this many days")
      ->required()->check(CLI::Range(1, 100000));
  archive->add_option("--to", file, "New JSON-lines file for the archived rows")->required();
  CLI::App* history = admin->add_subcommand("history", "List the latest admin commands that changed data: who, when, what");
  history->add_option("--limit", limit, "At most this many")->capture_default_str();
  CLI::App* backup = admin->add_subcommand("backup", "Copy the SQLite database while the service runs");
  backup->add_option("file", file, "New file for the copy")->required();
  CLI::App* restore = admin->add_subcommand("restore", "Replace the SQLite database with a backup (servers stopped)");
  restore->add_option("file", file, "The backup file")->required();

  CLI::App* operators = admin->add_subcommand("operator", "Operator accounts of the console");
  operators->require_subcommand(1);
  std::string operatorName;
  std::string role;
  const auto roles = CLI::IsMember({"viewer", "support", "admin"});
  CLI::App* operatorAdd = operators->add_subcommand(
      "add", "Add an operator; the password is typed twice at the terminal (or is the first line of standard input)");
  operatorAdd->add_option("name", operatorName, "Letters, digits, '.', '_' or '-'")->required();
  operatorAdd->add_option("--role", role, "viewer reads; support also grants, charges, revokes and unlocks; admin "
                                          "also changes the title")
      ->required()->check(roles);
  CLI::App* operatorList = operators->add_subcommand("list", "List the operators and their roles");
  CLI::App* operatorRemove = operators->add_subcommand("remove", "Remove an operator (their sessions end)");
  operatorRemove->add_option("name", operatorName, "Operator name")->required();
  CLI::App* operatorSetRole = operators->add_subcommand("set-role", "Change an operator's role");
  operatorSetRole->add_option("name", operatorName, "Operator name")->required();
  operatorSetRole->add_option("role", role, "viewer, support or admin")->required()->check(roles);

  // Let --data-dir, --db and --create also follow the admin command.
  admin->fallthrough();
  operators->fallthrough();
  for (CLI::App* command : {players, show, grant, charge, reimport, audit, archive, history, backup, restore,
                            operatorAdd, operatorList, operatorRemove, operatorSetRole}) {
    command->fallthrough();
  }

  if (PasswordOnCommandLine(argc, argv)) {
    std::cerr << "pairly-server: --db-password is read from the --config file only (on the command line every "
                 "local user can read it); use --db-password-file or PAIRLY_DB_PASSWORD\n";
    return 2;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ConfigError& error) {
    // CLI11 says "INI was not able to parse KEY" for a key that names no option.
    std::string problem = error.what();
    const std::string unknown = "INI was not able to parse ";
    if (problem.rfind(unknown, 0) == 0) problem = "unknown setting " + problem.substr(unknown.size());
    std::cerr << "pairly-server: --config: " << server::Utf8Text::Escape(problem) << "\n";
    return 2;
  } catch (const CLI::ParseError& error) {
    return app.exit(error);
  }
  if (const std::string configFile = app["--config"]->as<std::string>(); !configFile.empty()) {
    if (const std::string exposed = pairly_server::TomlConfig::PasswordExposure(configFile); !exposed.empty()) {
      std::cerr << "pairly-server: " << server::Utf8Text::Escape(exposed) << "\n";
      return 1;
    }
  }
  config.durability = durability == "normal" ? server::Durability::Normal : server::Durability::Full;
  config.titleCheckInterval = std::chrono::seconds(titleCheckSeconds);
  config.serverListInterval = std::chrono::seconds(serverListSeconds);
  config.dbTimeouts.connect = std::chrono::seconds(connectSeconds);
  config.queueTimeout = std::chrono::milliseconds(static_cast<std::int64_t>(queueSeconds * 1000.0));
  config.dbTimeouts.statement = std::chrono::milliseconds(static_cast<std::int64_t>(statementSeconds * 1000.0));
  config.minFreeDiskBytes = static_cast<std::uint64_t>(minFreeMiB) << 20;
  limits.idleTimeout = std::chrono::seconds(idleSeconds);
  limits.headerTimeout = std::chrono::seconds(headerSeconds);
  limits.bodyStallTimeout = std::chrono::seconds(stallSeconds);
  limits.bodyTimeout = std::chrono::seconds(bodySeconds);
  limits.firstRequestTimeout = std::chrono::seconds(firstRequestSeconds);
  if (passwordQueue >= 0) config.passwordLimits.queue = static_cast<std::size_t>(passwordQueue);
  if (!ParseHostPort(listen, config.listenAddress, config.port)) {
    std::cerr << "pairly-server: --listen wants HOST:PORT, such as 127.0.0.1:8390\n";
    return 2;
  }
  if (!consoleListen.empty() && !config.console.enabled) {
    std::cerr << "pairly-server: --console-listen is where the console is served; add --console to serve it\n";
    return 2;
  }
  if (!consoleListen.empty() && !ParseHostPort(consoleListen, config.console.listenAddress, config.console.port)) {
    std::cerr << "pairly-server: --console-listen wants HOST:PORT, such as 10.0.0.5:8391\n";
    return 2;
  }
  config.console.root = pairly::FindGameFiles().console;
  if (!ParsePublicUrl(publicUrl, config)) {
    std::cerr << "pairly-server: --public-url wants http://HOST[:PORT][/PATH] or https://...\n";
    return 2;
  }
  if (!ReadPassword(passwordFile, configPassword, config)) return 1;
  if (shippedWeb && config.webRoot.empty()) config.webRoot = pairly::FindGameFiles().web;
  logSettings.format = logFormat == "json" ? server::LogFormat::Json : server::LogFormat::Text;
  logSettings.level = spdlog::level::from_str(logLevel);
  if (server::Status logging = server::ConfigureLog(logSettings); !logging) return Fail(logging.error());
  config.accessLog = accessLog == "on";

  if (!admin->parsed()) {
    return Serve(std::move(config), std::chrono::seconds(drainDelaySeconds), std::chrono::seconds(drainSeconds));
  }
  // Before the database is opened: it may be the damaged one being replaced.
  if (restore->parsed()) {
    auto restored = server::DatabaseBackup::Restore(config, file, create);
    if (restored) {
      auto reopened = server::AdminCommands::Open(config, false);
      restored.value() += reopened ? reopened.value()->Note("restore", "from " + file)
                                   : "warning: restored, but not written in the admin history: " +
                                         server::Utf8Text::Escape(reopened.error().message) + "\n";
    }
    return Print(restored);
  }
  auto commands = server::AdminCommands::Open(config, create);
  if (!commands) return Fail(commands.error());
  if (players->parsed()) return Print(commands.value()->ListPlayers(limit));
  if (show->parsed()) return Print(commands.value()->ShowPlayer(playerId, ledgerRows));
  if (grant->parsed()) return Print(commands.value()->ChangeBalance(playerId, code, amount, reason));
  if (charge->parsed()) return Print(commands.value()->ChangeBalance(playerId, code, -amount, reason));
  if (reimport->parsed()) return Print(commands.value()->ReimportSeed(reason));
  if (audit->parsed()) return Print(commands.value()->AuditGrants(hours, limit));
  if (archive->parsed()) return Print(commands.value()->ArchiveLedger(keepDays, file));
  if (backup->parsed()) return Print(commands.value()->Backup(file));
  if (history->parsed()) return Print(commands.value()->History(limit));
  if (operatorAdd->parsed()) {
    if (!server::OperatorAccounts::ValidName(operatorName)) {
      std::cerr << "pairly-server: an operator name has 1 to 64 letters, digits, '.', '_' or '-'\n";
      return 2;
    }
    std::string problem;
    const auto password = pairly_server::ReadNewPassword(operatorName, problem);
    if (!password) {
      std::cerr << "pairly-server: " << problem << "; no operator added\n";
      return 1;
    }
    return Print(commands.value()->AddOperator(operatorName, role, *password));
  }
  if (operatorList->parsed()) return Print(commands.value()->ListOperators());
  if (operatorRemove->parsed()) return Print(commands.value()->RemoveOperator(operatorName));
  if (operatorSetRole->parsed()) return Print(commands.value()->SetOperatorRole(operatorName, role));
  return 0;
}
