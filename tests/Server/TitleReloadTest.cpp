// A title re-imported while servers run (admin reimport-seed): every server on the database
// serves the new prices within its poll interval, without a restart; SIGHUP reloads at once.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "Server/Admin/AdminCommands.h"
#include "SeedCopy.h"
#include "ServerFixture.h"

namespace pairly_test {
namespace {

using namespace std::chrono_literals;

const nlohmann::json kCheaperBlue = {{"ItemId", "BC_BLUE"}, {"VirtualCurrency", "GD"}, {"Price", 700}};

void MakeBlueCheaper(const std::string& seed) {
  EditSeedJson(seed, "catalogs/MainCatalog.json", [](nlohmann::json& catalog) {
    for (auto& item : catalog["Items"]) {
      if (item["ItemId"] == "BC_BLUE") item["VirtualCurrencyPrices"]["GD"] = 700;
    }
  });
}

// Buys at the new price until the server takes it (a refused purchase changes nothing).
bool BuysAtTheNewPrice(server::HttpClient& client, const std::string& ticket) {
  for (int attempt = 0; attempt < 200; ++attempt) {
    auto reply = client.Post("/v1/player/purchase", kCheaperBlue, ticket);
    if (reply.ok() && reply->status == 200) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

std::string SignIn(server::HttpClient& client, const std::string& device) {
  auto reply = client.Post("/v1/auth/device", {{"AndroidDeviceId", device}, {"CreateAccount", true}});
  return reply.ok() ? reply->Json().value("SessionTicket", "") : "";
}

class TitleReloadTest : public ServerTest {
 protected:
  void Configure(server::ServerConfig& settings) override { settings.titlePollInterval = 100ms; }
};

TEST_P(TitleReloadTest, EveryServerOnTheDatabaseServesAReimportedTitle) {
  server::ServerConfig secondConfig = config;
  server::Server second(secondConfig);
  ASSERT_TRUE(second.Start().ok());
  server::HttpClient toFirst("127.0.0.1", service->port());
  server::HttpClient toSecond("127.0.0.1", second.port());
  const std::string firstTicket = SignIn(toFirst, "reload-1");
  const std::string secondTicket = SignIn(toSecond, "reload-2");
  auto before = toSecond.Post("/v1/player/purchase", kCheaperBlue, secondTicket);
  ASSERT_TRUE(before.ok());
  ASSERT_EQ(before->Json()["code"], 4033) << "the shipped price is 1500";

  server::ServerConfig adminConfig = config;
  adminConfig.seedDir = CopyShippedSeed(tempDir);
  MakeBlueCheaper(adminConfig.seedDir);
  auto admin = server::AdminCommands::Open(adminConfig, false);
  ASSERT_TRUE(admin.ok()) << admin.error().message;
  ASSERT_TRUE(admin.value()->ReimportSeed().ok());

  EXPECT_TRUE(BuysAtTheNewPrice(toFirst, firstTicket));
  EXPECT_TRUE(BuysAtTheNewPrice(toSecond, secondTicket)) << "the other server agrees";
}

PAIRLY_BOTH_BACKENDS(TitleReloadTest);

const std::string kProgram = std::string(PAIRLY_BIN_DIR) + "/pairly-server";

TEST(TitleReloadProgram, SighupReloadsTheTitleAtOnce) {
  if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
  char pattern[] = "/tmp/pairly-reload-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    freopen("/dev/null", "w", stderr);
    // Polling every hour: only the signal can make it reload within the test.
    execl(kProgram.c_str(), kProgram.c_str(), "--data-dir", dir.c_str(), "--listen", "127.0.0.1:0", "--title-poll",
          "3600", nullptr);
    _exit(127);
  }
  close(pipeFds[1]);
  FILE* out = fdopen(pipeFds[0], "r");
  char line[1024] = {0};
  ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
  const std::string first = line;
  const std::size_t at = first.find("127.0.0.1:");
  ASSERT_NE(at, std::string::npos) << first;
  server::HttpClient client("127.0.0.1", static_cast<unsigned short>(std::stoi(first.substr(at + 10))));
  const std::string ticket = SignIn(client, "sighup");

  std::filesystem::create_directories(dir + "-seed");
  const std::string seed = CopyShippedSeed(dir + "-seed");
  MakeBlueCheaper(seed);
  const std::string command = kProgram + " admin reimport-seed --data-dir " + dir + " --seed " + seed + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  auto stale = client.Post("/v1/player/purchase", kCheaperBlue, ticket);
  ASSERT_TRUE(stale.ok());
  EXPECT_EQ(stale->Json()["code"], 4033) << "not reloaded yet";
  kill(child, SIGHUP);
  EXPECT_TRUE(BuysAtTheNewPrice(client, ticket));
  kill(child, SIGTERM);
  int status = 0;
  waitpid(child, &status, 0);
  fclose(out);  // open until the end: the program writes its stop lines there
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::filesystem::remove_all(dir);
  std::filesystem::remove_all(dir + "-seed");
}

}  // namespace
}  // namespace pairly_test
