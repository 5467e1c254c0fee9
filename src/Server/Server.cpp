#include "Server/Server.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/thread_pool.hpp>
#include "Server/Log.h"

#include <optional>
#include <thread>

#include "Server/BuildInfo.h"
#include "Server/Console/Console.h"
#include "Server/Http/AuthRoutes.h"
#include "Server/Http/BodyBudget.h"
#include "Server/Http/ConnectionRegistry.h"
#include "Server/Http/FileRoutes.h"
#include "Server/Http/GameServicesRoutes.h"
#include "Server/Http/IdempotentWrites.h"
#include "Server/Http/DailyChallengeRoutes.h"
#include "Server/Http/LeaderboardRoutes.h"
#include "Server/Http/Listener.h"
#include "Server/Http/Metrics.h"
#include "Server/Http/PlayerRoutes.h"
#include "Server/Http/Router.h"
#include "Server/Http/TitleRoutes.h"
#include "Server/Http/TrustedProxies.h"
#include "Server/Http/WebRoutes.h"
#include "Server/HeapTrimmer.h"
#include "Server/Seed/SeedImporter.h"
#include "Server/Seed/TitleConfigHolder.h"
#include "Server/Seed/TitleWatcher.h"
#include "Server/Services/AccountService.h"
#include "Server/Services/EconomyService.h"
#include "Server/Services/FileService.h"
#include "Server/Services/GameServicesIdentity.h"
#include "Server/Services/InventoryService.h"
#include "Server/Services/LeaderboardService.h"
#include "Server/Services/PlayerDataService.h"
#include "Server/Services/ReadinessProbe.h"
#include "Server/Services/ServerFunctions.h"
#include "Server/Services/ServerRegistry.h"
#include "Server/Services/SessionService.h"
#include "Server/Services/TitleService.h"
#include "Server/Services/WalletService.h"
#include "Server/Storage/DataFiles.h"
#include "Server/Storage/DatabaseUseLock.h"
#include "Server/Storage/Schema.h"
#include "Server/Storage/SoleServerLock.h"
#include "Server/SystemClock.h"

namespace server {

namespace asio = boost::asio;

namespace {

// A password check holds the request worker that asked for it, the players' and the console's
// alike (both run on the same workers), so the password pools are sized from them.
PasswordLimits PasswordWork(const ServerConfig& config) {
  PasswordLimits limits = config.passwordLimits;
  limits.requestWorkers = config.workerThreads;
  return limits;
}

}  // namespace

// Everything the service is made of, built in dependency order by Start and torn down in
// reverse by Stop.
struct Server::Impl {
  ServerConfig config;
  std::shared_ptr<const Clock> clock;
  Metrics metrics;
  std::optional<DatabaseUseLock> useLock;  // declared first: released after the pool has closed
  std::optional<SoleServerLock> soleLock;
  std::shared_ptr<Database> database;
  std::shared_ptr<DbPool> pool;
  std::unique_ptr<ReadinessProbe> readiness;
  TitleConfigHolder titleConfig;

  std::unique_ptr<SessionService> sessions;
  std::unique_ptr<GameServicesIdentity> gameServices;
  std::unique_ptr<WalletService> wallet;
  std::unique_ptr<InventoryService> inventory;
  std::unique_ptr<AccountService> accounts;
  std::unique_ptr<PlayerDataService> playerData;
  std::unique_ptr<EconomyService> economy;
  std::unique_ptr<ServerFunctions> functions;
  std::unique_ptr<TitleService> title;
  std::unique_ptr<LeaderboardService> leaderboards;
  std::unique_ptr<DailyChallengeService> daily;
  std::unique_ptr<FileService> files;

  std::unique_ptr<AuthRoutes> authRoutes;
  std::unique_ptr<PlayerRoutes> playerRoutes;
  std::unique_ptr<TitleRoutes> titleRoutes;
  std::unique_ptr<LeaderboardRoutes> leaderboardRoutes;
  std::unique_ptr<DailyChallengeRoutes> dailyRoutes;
  std::unique_ptr<FileRoutes> fileRoutes;
  std::unique_ptr<GameServicesRoutes> gameServicesRoutes;
  std::optional<WebRoot> webRoot;
  std::unique_ptr<WebRoutes> webRoutes;
  std::unique_ptr<IdempotentWrites> idempotentWrites;
  std::unique_ptr<Router> router;
  std::unique_ptr<Console> console;
  std::unique_ptr<Router> consoleRouter;  // the console's own listener's routes, when it has one

  std::atomic<bool> stopping{false};
  std::atomic<bool> draining{false};
  TrustedProxies trustedProxies;
  bool running = false;
  ConnectionRegistry registry;
  std::unique_ptr<BodyBudget> bodyBudget;
  std::unique_ptr<HeapTrimmer> heapTrimmer;
  std::unique_ptr<TitleWatcher> titleWatcher;
  std::unique_ptr<ServerRegistry> serverList;
  std::unique_ptr<asio::io_context> io;
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
  std::unique_ptr<asio::thread_pool> workers;
  std::shared_ptr<Listener> listener;
  std::shared_ptr<Listener> consoleListener;
  std::vector<std::thread> ioThreads;
  unsigned short port = 0;
  unsigned short consolePort = 0;

  // The clock is read from the member config, since the parameter has been moved from by then;
  // this needs config to be declared before clock.
  explicit Impl(ServerConfig c) : config(std::move(c)), clock(config.clock) {
    if (!clock) clock = std::make_shared<SystemClock>();
  }

  Status OpenWebRoot();
  Status OpenStorage();
  void BuildServices();
  Status BuildRoutes();
  Status BuildConsole();
};

Status Server::Impl::OpenWebRoot() {
  if (config.webRoot.empty()) return Ok{};
  webRoot.emplace(config.webRoot);
  if (!webRoot->Open()) {
    return ApiError::Make(ErrorCode::InternalError, "The web root " + config.webRoot + " is not a readable folder.");
  }
  return Ok{};
}

Status Server::Impl::OpenStorage() {
  if (Status prepared = DataFiles::Prepare(config, true); !prepared) return prepared;
  auto locked = DatabaseUseLock::Take(config.DatabaseUrl(), DatabaseUseLock::Kind::Serving);
  if (!locked) return locked.error();
  useLock.emplace(std::move(locked.value()));
  const bool v6 = config.listenAddress.find(':') != std::string::npos;
  const std::string serving = "http://" + (v6 ? "[" + config.listenAddress + "]" : config.listenAddress) + ":" +
                              std::to_string(listener->port());
  auto sole = SoleServerLock::Take(config.DatabaseUrl(), serving);
  if (!sole) return sole.error();
  soleLock.emplace(std::move(sole.value()));
  auto opened = OpenDatabase(config.DatabaseUrl(), config.durability, config.databasePassword, config.dbTimeouts);
  if (!opened) return opened.error();
  database = std::shared_ptr<Database>(std::move(opened.value()));
  pool = std::make_shared<DbPool>(database, config.workerThreads + 1);
  if (Status migrated = Schema::Migrate(*pool); !migrated) return migrated;
  auto seeded = SeedImporter::ImportIfEmpty(*pool, config.seedDir);
  if (!seeded) return seeded.error();
  if (seeded.value()) Log().info("seeded the title configuration from {}", config.seedDir);
  return titleConfig.Reload(*pool);
}

void Server::Impl::BuildServices() {
  const Clock& now = *clock;
  sessions = std::make_unique<SessionService>(*pool, now, config.sessionLifetimeSeconds);
  gameServices = std::make_unique<GameServicesIdentity>(*pool, now, titleConfig);
  wallet = std::make_unique<WalletService>(now);
  inventory = std::make_unique<InventoryService>(now);
  accounts = std::make_unique<AccountService>(
      AccountService::Dependencies{*pool, now, titleConfig, *wallet, *sessions, *gameServices, config.passwordCost,
                                   PasswordWork(config)});
  playerData = std::make_unique<PlayerDataService>(*pool, now);
  economy = std::make_unique<EconomyService>(*pool, titleConfig, *wallet, *inventory);
  functions = std::make_unique<ServerFunctions>(*economy, titleConfig);
  title = std::make_unique<TitleService>(titleConfig, now);
  leaderboards = std::make_unique<LeaderboardService>(*pool, titleConfig, now);
  daily = std::make_unique<DailyChallengeService>(*pool, titleConfig, now, *wallet, *leaderboards);
  files = std::make_unique<FileService>(*pool, now, config.maxFileBytes);
}

// The console's routes join the main listener's at /console/, or have a router of their own for
// the console's listener, which serves nothing else.
Status Server::Impl::BuildConsole() {
  if (!config.console.enabled) return Ok{};
  auto opened = Console::Open(Console::Dependencies{*pool, *clock, titleConfig, *wallet, *inventory, *accounts,
                                                    config.console, config.passwordCost, PasswordWork(config)});
  if (!opened) return opened.error();
  console = std::move(opened.value());
  if (!config.console.ownListener()) {
    console->Register(*router);
    return Ok{};
  }
  consoleRouter = std::make_unique<Router>(metrics);
  consoleRouter->SetAccessLog(config.accessLog);
  consoleRouter->SetQueueTimeout(config.queueTimeout);
  consoleRouter->SetPublicBodyLimit(config.http.publicBodyBytes);
  console->Register(*consoleRouter);
  consoleRouter->AddRaw("GET", "/", [](const HttpRequest& request, const std::string&) {
    if (request.path != "/") {
      return Router::ErrorResponse(ApiError::Make(ErrorCode::RouteNotFound, "There is no route " + request.path + "."));
    }
    HttpResponse response;
    response.status = 302;
    response.contentType = "text/plain; charset=utf-8";
    response.headers.emplace_back("Location", std::string(ConsoleRouter::kPrefix) + "/");
    return response;
  });
  return Ok{};
}

Status Server::Impl::BuildRoutes() {
  router = std::make_unique<Router>(metrics);
  metrics.Watch(std::weak_ptr<const DbPool>(pool));
  metrics.Watch(registry, config.http.maxConnections);
  metrics.SetWorkers(config.workerThreads);
  router->SetDefaultBodyLimit(config.maxBodyBytes);
  router->SetPublicBodyLimit(config.http.publicBodyBytes);
  router->SetAccessLog(config.accessLog);
  router->SetQueueTimeout(config.queueTimeout);
  router->SetAuthenticator([this](const std::string& ticket) { return sessions->Authenticate(ticket); });
  idempotentWrites = std::make_unique<IdempotentWrites>(*pool, *clock);
  router->SetIdempotentRunner([this](const Caller& caller, const HttpRequest& request,
                                     const std::function<HttpResponse()>& handle) {
    return idempotentWrites->Run(caller, request, handle);
  });
  authRoutes = std::make_unique<AuthRoutes>(*accounts, config.titleId);
  playerRoutes = std::make_unique<PlayerRoutes>(*playerData, *economy, *functions);
  titleRoutes = std::make_unique<TitleRoutes>(*title);
  leaderboardRoutes = std::make_unique<LeaderboardRoutes>(*leaderboards);
  dailyRoutes = std::make_unique<DailyChallengeRoutes>(*daily);
  fileRoutes = std::make_unique<FileRoutes>(*files);
  gameServicesRoutes = std::make_unique<GameServicesRoutes>(*gameServices);
  authRoutes->Register(*router);
  playerRoutes->Register(*router);
  titleRoutes->Register(*router);
  leaderboardRoutes->Register(*router);
  dailyRoutes->Register(*router);
  fileRoutes->Register(*router);
  gameServicesRoutes->Register(*router);
  if (webRoot) {
    webRoutes = std::make_unique<WebRoutes>(*webRoot);
    webRoutes->Register(*router);
  }
  // Liveness: the process serves. It looks at nothing else, so it answers while the database is
  // down (restarting the process would not mend that).
  router->AddRaw(
      "GET", "/health",
      [](const HttpRequest&, const std::string&) { return Router::JsonResponse(200, {{"status", "ok"}}); }, 0, true);
  // Readiness: the database answers and its disk has room; a load balancer sends players
  // elsewhere while it does not.
  router->AddRaw(
      "GET", "/ready",
      [this](const HttpRequest&, const std::string&) {
        if (draining.load()) return Router::JsonResponse(503, {{"status", "not ready"}, {"reason", "draining"}});
        const ReadinessProbe::Finding finding = readiness ? readiness->finding() : ReadinessProbe::Finding{};
        if (finding.ready) return Router::JsonResponse(200, {{"status", "ready"}});
        return Router::JsonResponse(503, {{"status", "not ready"}, {"reason", finding.reason}});
      },
      0, true);
  router->AddRaw(
      "GET", "/metrics",
      [this](const HttpRequest&, const std::string&) {
        HttpResponse response;
        response.contentType = "text/plain; version=0.0.4";
        response.body = metrics.Render();
        return response;
      },
      0, true);
  return BuildConsole();
}

Server::Server(ServerConfig config) : m_impl(std::make_unique<Impl>(std::move(config))) {}

// Stop returns at once when the server is not running, so an earlier explicit Stop or a Start that
// failed needs no special case.
Server::~Server() { Stop(); }

Status Server::Start() {
  Impl& s = *m_impl;
  if (s.running) return Ok{};
  if (!Crypto::Init()) return ApiError::Make(ErrorCode::InternalError, "The cryptography library cannot start.");
  auto trusted = TrustedProxies::Parse(s.config.trustedProxies);
  if (!trusted) return trusted.error();
  s.trustedProxies = std::move(trusted.value());
  // The port first: a taken one must fail before the database is created or seeded.
  s.io = std::make_unique<asio::io_context>(static_cast<int>(s.config.ioThreads));
  s.listener = std::make_shared<Listener>(*s.io);
  Status ready = s.listener->Open(s.config.listenAddress, s.config.port);
  if (ready && s.config.console.enabled && s.config.console.ownListener()) {
    s.consoleListener = std::make_shared<Listener>(*s.io);
    ready = s.consoleListener->Open(s.config.console.listenAddress, s.config.console.port);
  }
  if (ready) ready = s.OpenWebRoot();
  if (ready) ready = s.OpenStorage();
  if (ready) {
    s.port = s.listener->port();
    s.BuildServices();
    ready = s.BuildRoutes();
  }
  if (!ready) {
    s.console.reset();
    s.consoleRouter.reset();
    s.router.reset();
    s.consoleListener.reset();
    s.listener.reset();
    s.pool.reset();
    s.database.reset();
    s.soleLock.reset();
    s.useLock.reset();
    s.io.reset();
    return ready;
  }
  if (s.config.operatorChecks) {
    s.readiness = std::make_unique<ReadinessProbe>(s.database, s.config.readinessInterval, s.config.minFreeDiskBytes);
    s.readiness->Start();
  }

  s.stopping = false;
  s.draining = false;
  s.work.emplace(s.io->get_executor());
  s.workers = std::make_unique<asio::thread_pool>(s.config.workerThreads);
  s.bodyBudget = std::make_unique<BodyBudget>(s.config.http.bodiesInFlightBytes);
  s.files->SetBaseUrl(s.config.publicUrl.empty() ? baseUrl() : s.config.publicUrl);
  s.listener->Start(HttpHost{*s.router, *s.workers, s.stopping, s.registry, s.config.http, *s.bodyBudget,
                             s.trustedProxies, s.draining});
  if (s.consoleListener) {
    s.consolePort = s.consoleListener->port();
    s.consoleListener->Start(HttpHost{*s.consoleRouter, *s.workers, s.stopping, s.registry, s.config.http,
                                      *s.bodyBudget, s.trustedProxies, s.draining});
  }
  s.heapTrimmer = std::make_unique<HeapTrimmer>(*s.io, *s.bodyBudget);
  s.heapTrimmer->Start();
  if (s.config.operatorChecks) {
    s.titleWatcher = std::make_unique<TitleWatcher>(s.titleConfig, *s.pool, s.config.titleCheckInterval);
    s.titleWatcher->Start();
    ServerRegistry::Sources sources{s.metrics, [&s] { return s.titleConfig.revision(); }, [&s] {
                                      if (s.draining.load()) return ReadinessProbe::Finding{false, "draining"};
                                      return s.readiness ? s.readiness->finding() : ReadinessProbe::Finding{};
                                    }};
    const std::string address = s.config.publicUrl.empty() ? baseUrl() : s.config.publicUrl;
    s.serverList = std::make_unique<ServerRegistry>(*s.pool, *s.clock,
                                                    ServerRegistry::Identity{address, BuildInfo::Version()},
                                                    std::move(sources), s.config.serverListInterval);
    s.serverList->Start();
  }
  for (std::size_t i = 0; i < std::max<std::size_t>(1, s.config.ioThreads); ++i) {
    s.ioThreads.emplace_back([&io = *s.io] { io.run(); });
  }
  s.running = true;
  return Ok{};
}

void Server::Stop() {
  Impl& s = *m_impl;
  if (!s.running) return;
  s.running = false;
  s.stopping = true;          // new requests are answered 1123 and their connections closed
  s.listener->Close();
  if (s.consoleListener) s.consoleListener->Close();
  s.heapTrimmer->Stop();
  s.titleWatcher.reset();
  s.serverList.reset();       // its note leaves the list while the database is still open
  s.registry.CloseAll();      // idle connections close now, busy ones after their answer
  s.workers->join();          // the requests in flight finish their database work
  s.registry.CloseAll();      // answers were queued after the first pass
  s.work.reset();
  // The I/O threads end once every connection has flushed and closed; a peer that never reads
  // its answer would hold them, so give up waiting after a few seconds.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (s.registry.size() > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  s.io->stop();
  for (std::thread& thread : s.ioThreads) thread.join();
  s.ioThreads.clear();
  s.listener.reset();
  s.consoleListener.reset();
  s.heapTrimmer.reset();
  // Work handed to the workers after they were joined never runs; dropping it may close the last
  // connection that holds it, whose socket needs the I/O context: the workers go first.
  s.workers.reset();
  s.io.reset();
  s.readiness.reset();
  s.pool.reset();  // closes the database
  s.database.reset();
  s.soleLock.reset();
  s.useLock.reset();  // and frees its file for a restore
}

bool Server::running() const { return m_impl->running; }
unsigned short Server::port() const { return m_impl->port; }

std::string Server::consoleUrl() const {
  const Impl& s = *m_impl;
  if (!s.config.console.enabled) return {};
  if (!s.config.console.ownListener()) return baseUrl() + ConsoleRouter::kPrefix + "/";
  const std::string& address = s.config.console.listenAddress;
  const bool v6 = address.find(':') != std::string::npos;
  return "http://" + (v6 ? "[" + address + "]" : address) + ":" + std::to_string(s.consolePort) +
         ConsoleRouter::kPrefix + "/";
}

std::string Server::baseUrl() const {
  const std::string& address = m_impl->config.listenAddress;
  const bool v6 = address.find(':') != std::string::npos;
  return "http://" + (v6 ? "[" + address + "]" : address) + ":" + std::to_string(m_impl->port);
}

std::string Server::databaseDescription() const {
  return m_impl->pool ? m_impl->pool->database().Describe() : m_impl->config.DatabaseUrl();
}

const Metrics& Server::metrics() const { return m_impl->metrics; }

Status Server::ReloadTitle() {
  // Also protects the dereference below, as the pool is null before Start and after Stop.
  if (!m_impl->running) return ApiError::Make(ErrorCode::ServiceUnavailable, "The server is not running.");
  // On an error the holder keeps the configuration it had, so players go on being served the old
  // title.
  Status reloaded = m_impl->titleConfig.Reload(*m_impl->pool);
  if (reloaded) {
    Log().info("reloaded the title configuration (revision {})", m_impl->titleConfig.revision());
  } else {
    Log().error("title reload failed: {}", reloaded.error().message);
  }
  return reloaded;
}

void Server::BeginDrain() {
  if (m_impl->running) m_impl->draining = true;
}

Status Server::RefreshServerList() {
  if (!m_impl->running || !m_impl->serverList) {
    return ApiError::Make(ErrorCode::ServiceUnavailable, "The server keeps no note in the server list.");
  }
  return m_impl->serverList->Refresh();
}

// Goes straight to the router, past the listener and the worker pool.
HttpResponse Server::Handle(const HttpRequest& request) const { return m_impl->router->Handle(request); }

}  // namespace server
