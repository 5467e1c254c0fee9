#pragma once
// The game's backend client against the real service: a headless engine on virtual time, the
// service in this process on a loopback port with a fresh SQLite database (on a clock the test
// moves), and Pandora pointed at it.
#include <csignal>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Engine/Resources/Resources.h"
#include "Server/Client/HttpClient.h"
#include "Server/Http/Metrics.h"
#include "Server/ManualClock.h"
#include "Server/Server.h"
#include "Support/GameEngineFixture.h"
#include "Vastion/Artemis/Artemis.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/GameSettings.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Hestia/Hestia.h"
#include "Vastion/Pandora/Pandora.h"

namespace backendtest {

// 2024-03-12T10:00:00Z
constexpr std::int64_t kStartMs = 1710237600000;

class BackendFixture : public testsupport::GameEngineFixture {
 protected:
  void SetUp() override {
    // This process is the service and the game's client at once, as the game's program is for
    // its embedded service: a write to a peer that went away is an error, not the end of the run.
    std::signal(SIGPIPE, SIG_IGN);
    vastion::GameSettings::Load(std::string(PAIRLY_CONTENT_DIR) + "/settings/gamesettings.json");
    GameEngineFixture::SetUp();
    serverDir = dataDir.string() + "-service";
    std::filesystem::create_directories(serverDir);
    StartService(0);
    hestia = &context->hestia();
    hestia->Init();
    hestia->SetDefaultSettingsValues();
    hestia->SetDefaultCredential();
    gaia = &context->gaia();
    pandora = &context->pandora();
    pandora->serviceUrl = service->baseUrl();
    pandora->Init();
    context->artemis().Init();
  }

  void TearDown() override {
    engine.reset();  // the client goes with its engine, before the service
    service.reset();
    std::filesystem::remove_all(serverDir);
    GameEngineFixture::TearDown();
  }

  void StartService(unsigned short port) {
    server::ServerConfig config;
    config.port = port;
    config.dataDir = serverDir;
    config.clock = clock;
    config.titleId = vastion::GameSettings::PLAYFAB_ID_GAME;
    config.passwordCost = server::PasswordHashCost::Minimal();
    if (!titleSeedDir.empty()) config.seedDir = titleSeedDir;
    service = std::make_unique<server::Server>(config);
    const server::Status started = service->Start();
    ASSERT_TRUE(started.ok()) << started.error().message;
  }
  void StopService() { service->Stop(); }
  void RestartService() {
    const unsigned short port = service->port();
    service->Stop();
    service.reset();
    StartService(port);
  }

  // Frames until the hold server functions put on the game is over (2 s of engine time each).
  void PassTheHold() {
    while (engine->held()) Frames(1);
  }
  // Frames until the request status is clear again, after any hold; false when it stays busy.
  bool Settle(int maxFrames = 600) {
    PassTheHold();
    for (int i = 0; i < maxFrames && pandora->m_status != 0; ++i) Frames(1);
    return pandora->m_status == 0;
  }
  bool FramesUntil(const std::function<bool()>& condition, int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !condition(); ++i) Frames(1);
    return condition();
  }

  void SignIn() {
    pandora->authenticationPandora->LoginAnonymousAndroidID();
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(pandora->isUserLogged);
  }
  std::string PlayerId() const { return pandora->authenticationPandora->PlayerId(); }

  std::int32_t Balance(const std::string& code) {
    const auto read = pandora->playerPandora->GetPlayerInventories();
    EXPECT_TRUE(Settle());
    const auto inventory = read.reply();
    if (!inventory) return -1;
    const auto found = inventory->VirtualCurrency.find(code);
    return found == inventory->VirtualCurrency.end() ? 0 : found->second;
  }

  // The interface texts of the shipped English resource.
  void LoadEnglish() {
    std::vector<engine::TextResource> languages;
    for (const char* name : {"bundlestring_en", "bundlestring_in", "bundlestring_it", "bundlestring_sp"}) {
      languages.push_back(*engine::Resources::LoadText(std::string("strings/") + name));
    }
    context->hermes().Init(std::move(languages));
    context->hermes().SetLanguage(vastion::Enums::Language::ENGLISH);
  }

  // As it is once first loading is over: its error popup gone with its screen.
  void AfterFirstLoading() {
    gaia->b_firstLoadingDone = true;
    gaia->popupError.reset();
  }

  // An account that owns `email`, made on another device.
  std::string AccountWithEmail(const std::string& email, const std::string& password) {
    server::HttpClient raw = Raw();
    auto signIn = raw.Post("/v1/auth/device", {{"AndroidDeviceId", "another-device"}, {"CreateAccount", true}});
    EXPECT_TRUE(signIn.ok());
    const auto body = signIn->Json();
    auto added = raw.Post("/v1/account/add-username-password",
                          {{"Username", "owner_of_mail"}, {"Email", email}, {"Password", password}},
                          body["SessionTicket"].get<std::string>());
    EXPECT_TRUE(added.ok());
    EXPECT_EQ(added->status, 200) << added->body;
    return body["PlayerId"];
  }
  // A raw connection to the service, for setting up what the game did not do itself.
  server::HttpClient Raw() const { return server::HttpClient("127.0.0.1", service->port()); }
  std::uint64_t Count(const std::string& route) const { return service->metrics().Count(route); }

  std::shared_ptr<server::ManualClock> clock = std::make_shared<server::ManualClock>(kStartMs);
  // The title the service is seeded with; empty: the shipped one. Set before SetUp.
  std::string titleSeedDir;
  std::unique_ptr<server::Server> service;
  std::string serverDir;
  vastion::Hestia* hestia = nullptr;
  vastion::Gaia* gaia = nullptr;
  vastion::Pandora* pandora = nullptr;
};

// Names the cases of a table after their `name`.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
  return param.param.name;
}

// A loopback port with a socket bound to it that does not listen: a connection is refused.
class RefusingPort {
 public:
  RefusingPort() : m_socket(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
  }
  ~RefusingPort() { ::close(m_socket); }
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

 private:
  int m_socket;
  unsigned short m_port = 0;
};

// A loopback port that takes connections and never answers.
class SilentPort {
 public:
  SilentPort() : m_socket(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(m_socket, 4);
    ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
  }
  ~SilentPort() { ::close(m_socket); }
  SilentPort(const SilentPort&) = delete;
  SilentPort& operator=(const SilentPort&) = delete;
  std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port); }

 private:
  int m_socket;
  unsigned short m_port = 0;
};

}  // namespace backendtest
