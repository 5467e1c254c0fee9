// The installed game on a studio's hosted service: the game, as its own process, reads the
// service's address from the player's settings file and plays on it through a TLS proxy (as a
// hosting's load balancer or nginx puts HTTPS in front of the service), trusting the proxy's
// certificate because a certificate authority it trusts signed it. A certificate from another
// authority is refused with a clear error, plain http:// to another machine is refused before
// the game starts, and --backend wins over the settings.
#include <sys/wait.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

// Debian's cpp-httplib is a compiled library built with these (see HttpConnection.cpp).
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#ifndef CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#endif
#ifndef CPPHTTPLIB_BROTLI_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#endif
#include <httplib.h>

#include "GameProcess.h"
#include "OnlineGame.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

void Shell(const std::string& command) {
  ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
}

// A certificate authority made here, and a certificate it signed for 127.0.0.1.
struct Authority {
  fs::path certificate;        // the authority's own, what a client trusts
  fs::path serverCertificate;  // the proxy's
  fs::path serverKey;
};

Authority MakeAuthority(const fs::path& folder, const std::string& name) {
  fs::create_directories(folder);
  const std::string dir = folder.string();
  const std::string key = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
  Shell("openssl req -x509 " + key + " -days 2 -subj '/CN=" + name + "' -keyout " + dir + "/ca.key -out " + dir +
        "/ca.pem -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign");
  Shell("openssl req " + key + " -subj /CN=127.0.0.1 -keyout " + dir + "/server.key -out " + dir + "/server.csr");
  std::ofstream(folder / "server.ext") << "subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
                                          "extendedKeyUsage=serverAuth\n";
  Shell("openssl x509 -req -in " + dir + "/server.csr -CA " + dir + "/ca.pem -CAkey " + dir + "/ca.key -CAcreateserial -days 2 -out " +
        dir + "/server.pem -extfile " + dir + "/server.ext");
  return {folder / "ca.pem", folder / "server.pem", folder / "server.key"};
}

// HTTPS on a loopback port of its own, each request passed on to the service's plain HTTP.
class TlsProxy {
 public:
  TlsProxy(const Authority& authority, int servicePort)
      : m_server(authority.serverCertificate.c_str(), authority.serverKey.c_str()), m_servicePort(servicePort) {
    const auto forward = [this](const httplib::Request& request, httplib::Response& response) {
      Forward(request, response);
    };
    m_server.Get(".*", forward);
    m_server.Post(".*", forward);
    m_server.Put(".*", forward);
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // Stop does nothing to a server not yet running: wait until it runs.
    while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~TlsProxy() {
    m_server.stop();
    m_thread.join();
  }
  TlsProxy(const TlsProxy&) = delete;
  TlsProxy& operator=(const TlsProxy&) = delete;

  std::string url() const { return "https://127.0.0.1:" + std::to_string(m_port); }
  int forwarded() const { return m_forwarded.load(); }

 private:
  void Forward(const httplib::Request& request, httplib::Response& response) {
    ++m_forwarded;
    httplib::Client service("127.0.0.1", m_servicePort);
    httplib::Request passed;
    passed.method = request.method;
    passed.path = request.target;
    for (const char* name : {"Authorization", "Idempotency-Key", "Content-Type"}) {
      if (request.has_header(name)) passed.headers.emplace(name, request.get_header_value(name));
    }
    passed.body = request.body;
    const httplib::Result answer = service.send(passed);
    if (!answer) {
      response.status = 502;
      return;
    }
    response.status = answer->status;
    response.set_content(answer->body, answer->get_header_value("Content-Type"));
  }

  httplib::SSLServer m_server;
  int m_servicePort;
  int m_port = 0;
  std::atomic<int> m_forwarded{0};
  std::thread m_thread;
};

struct GameRun {
  int exitCode = -1;
  std::string errors;  // its standard error
};

class HostedServiceTest : public OnlineGameTest {
 protected:
  void SetUp() override {
    OnlineGameTest::SetUp();
    home = dataDir.string() + "-hosted";
    trusted = MakeAuthority(home / "trusted", "Pairly Test Authority");
    settings = home / "config" / "pairly" / "pairly.conf";
    fs::create_directories(settings.parent_path());
  }
  void TearDown() override {
    OnlineGameTest::TearDown();
    fs::remove_all(home);
  }
  void Settings(const std::string& backend) { std::ofstream(settings) << "# the studio's service\nbackend = " << backend << "\n"; }

  // `pairly --headless` on this test's folder with `script`, its settings in this test's config
  // folder, trusting this test's authority (and no other).
  GameRun RunGame(const std::string& script, std::vector<std::string> more = {}) {
    const fs::path scriptFile = home / "script.txt";
    const fs::path errorsFile = home / "stderr.txt";
    std::ofstream(scriptFile) << script;
    std::vector<std::string> arguments{std::string(PAIRLY_BIN_DIR) + "/pairly", "--headless", "--data-dir",
                                       dataDir.string(), "--seed", "1234", "--script", scriptFile.string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    std::vector<std::string> environment = ThisEnvironment();
    std::erase_if(environment, [](const std::string& entry) {
      return entry.rfind("XDG_CONFIG_HOME=", 0) == 0 || entry.rfind("SSL_CERT_FILE=", 0) == 0;
    });
    environment.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
    environment.push_back("SSL_CERT_FILE=" + trusted.certificate.string());
    const GameProcess process = RunProcess(std::move(arguments), std::move(environment), errorsFile);
    GameRun run;
    run.exitCode = WIFEXITED(process.status) ? WEXITSTATUS(process.status) : -1;
    run.errors = process.errors;
    return run;
  }

  std::uint64_t SignIns() const { return service->metrics().Count("POST /v1/auth/device"); }
  std::uint64_t Grants() const { return service->metrics().Count("POST /v1/functions/execute"); }

  static constexpr const char* kFirstStart =
      "wait-popup POPUP_AGREEMENT\ntap btnAgree\nwait-screen APCampaign\ntap popupTutorial/btnPlay\n"
      "tap cards[0]\ntap cards[3]\nadvance 0.5\ntap cards[1]\ntap cards[2]\n"
      "wait-popup POPUP_RESULT\ntap btnOKWin\nwait-screen Home\nquit\n";

  fs::path home;
  fs::path settings;
  Authority trusted;
};

TEST_F(HostedServiceTest, TheGamePlaysOnTheServiceItsSettingsNameThroughHttps) {
  const TlsProxy proxy(trusted, service->port());
  Settings(proxy.url());
  const GameRun run = RunGame(kFirstStart);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_NE(run.errors.find("playing on " + proxy.url() + " (from " + settings.string() + ")"), std::string::npos)
      << run.errors;
  EXPECT_EQ(run.errors.find("cannot be reached"), std::string::npos) << run.errors;
  EXPECT_GT(proxy.forwarded(), 0);
  EXPECT_GT(SignIns(), 0u) << "the game signed in on the hosted service";
  EXPECT_GT(Grants(), 0u) << "and was paid its tutorial's reward there";
}

TEST_F(HostedServiceTest, ACertificateFromAnUnknownAuthorityIsRefusedWithAClearError) {
  const Authority stranger = MakeAuthority(home / "stranger", "Somebody Else");
  const TlsProxy proxy(stranger, service->port());
  Settings(proxy.url());
  const GameRun run = RunGame("wait-popup POPUP_AGREEMENT\ntap btnAgree\nadvance 2\nquit\n");
  EXPECT_NE(run.errors.find("the game service cannot be reached: " + proxy.url() +
                            ": the service's certificate is not trusted"),
            std::string::npos)
      << run.errors;
  EXPECT_EQ(proxy.forwarded(), 0) << "nothing is sent to a service the game cannot trust";
  EXPECT_EQ(SignIns(), 0u);
}

TEST_F(HostedServiceTest, PlainHttpToAnotherMachineIsRefusedAndTheCommandLineWins) {
  struct Case {
    std::string settings;  // empty: no settings file
    std::vector<std::string> arguments;
    std::string says;  // in the refusal
  };
  const Case refused[] = {
      {"", {"--backend", "http://192.0.2.10:8390"}, "(--backend) is refused: plain http:// is only for a service on this machine"},
      {"http://play.example.com", {}, "(" + settings.string() + ") is refused: plain http:// is only"},
      {"ftp://play.example.com", {}, "(" + settings.string() + ") is refused: not an http:// or https:// address"},
  };
  for (const Case& test : refused) {
    SCOPED_TRACE(test.says);
    fs::remove(settings);
    if (!test.settings.empty()) Settings(test.settings);
    const GameRun run = RunGame("quit\n", test.arguments);
    EXPECT_EQ(run.exitCode, 2) << run.errors;
    EXPECT_NE(run.errors.find("pairly: the game service address " + test.says), std::string::npos) << run.errors;
  }
  EXPECT_EQ(SignIns(), 0u);

  // The settings name a refused address, but the command line names another: the game plays there.
  const TlsProxy proxy(trusted, service->port());
  Settings("http://play.example.com");
  const GameRun run = RunGame(kFirstStart, {"--backend", proxy.url()});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_GT(proxy.forwarded(), 0);
  EXPECT_GT(SignIns(), 0u);
}

}  // namespace
}  // namespace e2e
