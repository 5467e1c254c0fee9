// The crash module in a process of its own (forked): a fatal signal leaves a whole, readable
// report — which signal, the stack, the version, the last log lines in order — and the process
// still ends by that signal; the next start tells of the report once.
#include "Platform/AppServices/CrashReporter.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

namespace fs = std::filesystem;

class CrashReporterTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::remove_all(folder); }  // nothing a run with the same process id left
  void TearDown() override { fs::remove_all(folder); }

  // A child process that installs the module, logs `lines` lines and gets `signal`; gives how
  // it ended.
  int CrashChild(int signal, int lines) {
    const pid_t child = ::fork();
    if (child == 0) {
      std::string problem;
      CrashReporter::Install({folder, "9.8.7", "com.pairly.test"}, problem);
      for (int i = 1; i <= lines; ++i) CrashReporter::Remember("line " + std::to_string(i));
      if (signal == SIGABRT) std::abort();
      ::raise(signal);
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
  }
  // What a start in a new process tells the log.
  std::string NoticeOfANewStart() {
    int pipeEnds[2];
    EXPECT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipeEnds[0]);
      std::string problem;
      const std::string notice = CrashReporter::Install({folder, "9.8.7", "com.pairly.test"}, problem);
      [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], notice.data(), notice.size());
      ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string notice;
    char buffer[512];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) notice.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    ::waitpid(child, nullptr, 0);
    return notice;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path folder = fs::temp_directory_path() / ("pairly-crash-test-" + std::to_string(::getpid()));
};

TEST_F(CrashReporterTest, AFatalSignalWritesAWholeReportAndStillEndsTheProcess) {
  struct Case {
    int signal;
    const char* name;
  };
  for (const Case& c : {Case{SIGSEGV, "signal: 11 SIGSEGV"}, Case{SIGABRT, "signal: 6 SIGABRT"},
                        Case{SIGFPE, "signal: 8 SIGFPE"}}) {
    SCOPED_TRACE(c.name);
    const int status = CrashChild(c.signal, 3);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), c.signal);
    const auto reports = CrashReporter::Reports(folder);
    ASSERT_EQ(reports.size(), 1u);
    const std::string report = Read(reports[0]);
    EXPECT_NE(report.find("version: 9.8.7\npackage: com.pairly.test\n"), std::string::npos) << report;
    EXPECT_NE(report.find(c.name), std::string::npos) << report;
    EXPECT_NE(report.find("\nstack:\n"), std::string::npos) << report;
    EXPECT_NE(report.find("last log lines:\n  line 1\n  line 2\n  line 3\n"), std::string::npos) << report;
    for (const auto& entry : fs::directory_iterator(folder / CrashReporter::FOLDER)) {
      EXPECT_NE(entry.path().extension(), ".partial") << "only whole reports are left";
    }
    fs::remove_all(folder);
  }
}

TEST_F(CrashReporterTest, TheReportKeepsTheLastLinesOnly) {
  CrashChild(SIGSEGV, CrashReporter::KEPT_LINES + 8);
  const auto reports = CrashReporter::Reports(folder);
  ASSERT_EQ(reports.size(), 1u);
  const std::string report = Read(reports[0]);
  EXPECT_EQ(report.find("  line 8\n"), std::string::npos) << report;
  EXPECT_NE(report.find("last log lines:\n  line 9\n"), std::string::npos) << report;
  EXPECT_NE(report.find("  line " + std::to_string(CrashReporter::KEPT_LINES + 8) + "\n"), std::string::npos);
}

TEST_F(CrashReporterTest, TheNextStartTellsOfTheReportOnce) {
  EXPECT_EQ(NoticeOfANewStart(), "");
  CrashChild(SIGSEGV, 1);
  const auto reports = CrashReporter::Reports(folder);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(NoticeOfANewStart(), "the last run ended in a crash; its report is " + reports[0].string());
  EXPECT_EQ(NoticeOfANewStart(), "");
}

}  // namespace
}  // namespace platform
