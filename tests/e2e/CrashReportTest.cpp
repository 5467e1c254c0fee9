// A crash of the game: the crash module writes a readable report into the private folder —
// the signal, the stack, the version, the last log lines — and the next start is a normal
// one, with the player's saves as they were and a line telling that a report is there. The
// game itself runs as its own process here, so that it can really crash.
#include <signal.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

#include "GameProcess.h"
#include "OnlineGame.h"
#include "Platform/AppServices/CrashReporter.h"
#include "Platform/Files/AtomicFile.h"
#include "Scripts/Managers/StoreManager.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class CrashReportTest : public OnlineGameTest {
 protected:
  // `pairly --headless` on this test's folder against this test's service, with `script`.
  GameProcess RunGame(const std::string& script, const std::vector<std::string>& more = {}) {
    const fs::path scriptFile = dataDir.string() + "-script.txt";
    const fs::path errorsFile = dataDir.string() + "-stderr.txt";
    std::ofstream(scriptFile) << script;
    std::vector<std::string> arguments{std::string(PAIRLY_BIN_DIR) + "/pairly", "--headless", "--data-dir",
                                       dataDir.string(), "--backend", service->baseUrl(), "--seed", "1234",
                                       "--script", scriptFile.string()};
    arguments.insert(arguments.end(), more.begin(), more.end());
    const GameProcess run = RunProcess(std::move(arguments), ThisEnvironment(), errorsFile);
    fs::remove(scriptFile);
    fs::remove(errorsFile);
    return run;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool AnythingSetAside() const {
    for (const auto& entry : fs::directory_iterator(dataDir)) {
      if (entry.path().filename().string().find(platform::AtomicFile::SetAsideMark) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(CrashReportTest, TheCrashIsReportedAndTheNextStartIsNormalWithTheSavesIntact) {
  FirstStart();
  const std::int32_t gold = ServiceBalance("GD");
  driver.reset();
  engine.reset();
  const std::string savedPlayer = Read(dataDir / "lsdp.cfg");
  ASSERT_FALSE(savedPlayer.empty());

  const GameProcess crashed = RunGame("wait-screen Home\n", {"--crash-test"});
  ASSERT_TRUE(WIFSIGNALED(crashed.status)) << "the process ended by itself: " << crashed.errors;
  EXPECT_EQ(WTERMSIG(crashed.status), SIGILL);
  const auto reports = platform::CrashReporter::Reports(dataDir);
  ASSERT_EQ(reports.size(), 1u) << crashed.errors;
  EXPECT_NE(crashed.errors.find(reports[0].string()), std::string::npos) << crashed.errors;
  const std::string report = Read(reports[0]);
  EXPECT_NE(report.find("version: 1.0.0\n"), std::string::npos) << report;
  EXPECT_NE(report.find("signal: 4 SIGILL"), std::string::npos) << report;
  const std::size_t stack = report.find("\nstack:\n");
  const std::size_t lastLines = report.find("\nlast log lines:\n");
  ASSERT_NE(stack, std::string::npos) << report;
  ASSERT_NE(lastLines, std::string::npos) << report;
  const std::string frames = report.substr(stack, lastLines - stack);
  EXPECT_NE(frames.find("ForceCrash"), std::string::npos) << "the stack names the functions:\n" << frames;
  EXPECT_NE(report.find("crash test: the game ends abnormally now", lastLines), std::string::npos) << report;

  // The next start: normal, on the same saves, and it says that a report is there (once).
  const GameProcess next = RunGame("wait-screen Home\nquit\n");
  EXPECT_TRUE(WIFEXITED(next.status) && WEXITSTATUS(next.status) == 0) << next.errors;
  EXPECT_NE(next.errors.find("the last run ended in a crash; its report is " + reports[0].string()), std::string::npos)
      << next.errors;
  EXPECT_FALSE(AnythingSetAside());
  Restart();
  EXPECT_EQ(context->pandora().authenticationPandora->PlayerId(), playerId);
  EXPECT_TRUE(context->hestia().dataPlayer.TutorialComplete());
  EXPECT_EQ(context->store().playerGolds, gold);
}

}  // namespace
}  // namespace e2e
