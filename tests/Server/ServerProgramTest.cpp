// The pairly-server program itself: --help, one start-up line with the real port, and a clean
// exit on SIGTERM.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "Server/Client/HttpClient.h"

namespace pairly_test {
namespace {

const std::string kProgram = std::string(PAIRLY_BIN_DIR) + "/pairly-server";

// Ends the child however the test ends, so a failed check never leaves a server running.
class ChildGuard {
 public:
  explicit ChildGuard(pid_t pid) : m_pid(pid) {}
  ~ChildGuard() {
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
  }
  ChildGuard(const ChildGuard&) = delete;
  ChildGuard& operator=(const ChildGuard&) = delete;
  void Released() { m_pid = 0; }

 private:
  pid_t m_pid;
};

TEST(ServerProgram, HelpNamesTheOptions) {
  if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
  FILE* out = popen((kProgram + " --help").c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string text;
  char chunk[512];
  while (std::fgets(chunk, sizeof chunk, out)) text += chunk;
  EXPECT_EQ(pclose(out), 0);
  for (const char* option : {"--data-dir", "--db", "--durability", "--listen", "admin"}) {
    EXPECT_NE(text.find(option), std::string::npos) << option;
  }
}

TEST(ServerProgram, PrintsItsAddressServesAndStopsOnSigterm) {
  if (!std::filesystem::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
  char pattern[] = "/tmp/pairly-program-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDERR_FILENO);
    execl(kProgram.c_str(), kProgram.c_str(), "--data-dir", dir.c_str(), "--listen", "127.0.0.1:0", nullptr);
    _exit(127);
  }
  ChildGuard guard(child);
  close(pipeFds[1]);
  FILE* out = fdopen(pipeFds[0], "r");
  char line[512] = {0};
  ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
  const std::string text = line;
  const std::string marker = "listening on http://127.0.0.1:";
  const std::size_t at = text.find(marker);
  ASSERT_NE(at, std::string::npos) << text;
  const int port = std::stoi(text.substr(at + marker.size()));
  EXPECT_GT(port, 0);
  server::HttpClient client("127.0.0.1", static_cast<unsigned short>(port));
  auto health = client.Send("GET", "/health", "");
  ASSERT_TRUE(health.ok());
  EXPECT_EQ(health->status, 200);
  client.Disconnect();
  kill(child, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  guard.Released();
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  fclose(out);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pairly_test
