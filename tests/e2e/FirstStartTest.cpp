// The game binary played from a script, as a person or a bug report would.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Vastion/Hestia/Base/RecordCodec.h"

namespace {

namespace fs = std::filesystem;

// Runs the built game as a child process on a scripted list of commands, then judges it from
// outside by its exit code, its printed text and the files it leaves behind. Each test has a data
// folder of its own, and every Play within that test uses the same one, so a second Play acts as
// the next start on the same device.
struct GameRun {
  int exitCode;
  std::string output;
};

class FirstStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep test processes running at the same time out
    // of each other's folders.
    folder = fs::temp_directory_path() / ("pairly-e2e-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a folder left by an earlier run could otherwise make a first
    // start look like a later one.
    fs::remove_all(folder);
    fs::create_directories(folder / "data");
  }
  void TearDown() override { fs::remove_all(folder); }

  // Runs `pairly --headless --script` with the given commands on this test's data folder.
  GameRun Play(const std::string& commands, const std::string& extraOptions = "") {
    const fs::path script = folder / "script.txt";
    std::ofstream(script) << commands;
    const std::string command = std::string(PAIRLY_BIN_DIR) + "/pairly --headless --seed 7 --data-dir " +
                                (folder / "data").string() + " --script " + script.string() + " " + extraOptions +
                                " 2>&1";
    // The -1 stays if the pipe cannot be opened. It also counts as non-zero, so tests that expect
    // a failure check the printed text as well.
    GameRun run{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) run.output += buffer.data();
    // Closing the pipe waits for the command to end and yields its wait status, so the output is
    // read to its end first.
    const int status = ::pclose(pipe);
    // An exit code exists only after a normal exit; any other ending becomes -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }
  bool Exists(const char* name) const { return fs::exists(folder / "data" / name); }

  fs::path folder;
};

TEST_F(FirstStartTest, CleanDeviceShowsTheAgreementAndAgreeIsRemembered) {
  GameRun first = Play("screen\nwait-popup POPUP_AGREEMENT\ntree\ntap btnAgree\n");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_NE(first.output.find("FirstLoading\n"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("popupAgreement"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("btnAgree"), std::string::npos) << first.output;
  EXPECT_TRUE(Exists("lsds.cfg"));
  EXPECT_TRUE(Exists("lscu.cfg"));
  EXPECT_TRUE(Exists("uafc.cfg"));

  GameRun second = Play("tree\n");
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(second.output.find("popupAgreement"), std::string::npos) << second.output;
}

TEST_F(FirstStartTest, AScriptStepThatFailsEndsTheRunWithAReason) {
  // The first tap has to succeed for the run to get as far as the missing button, so the reported
  // number is the script line, counted from 1.
  GameRun run = Play("tap btnAgree\ntap btnNoSuchThing\ntree\n");
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.output.find("line 2"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("btnNoSuchThing"), std::string::npos) << run.output;
}

TEST_F(FirstStartTest, AnUnknownCommandEndsTheRun) {
  GameRun run = Play("jump\n");
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.output.find("unknown command"), std::string::npos) << run.output;
}

TEST_F(FirstStartTest, OfflineOptionPlaysThisRunOfflineAndLeavesTheSettingOnline) {
  GameRun offline = Play("wait-popup POPUP_AGREEMENT\ntap btnAgree\nwait-screen APCampaign\n", "--offline");
  ASSERT_EQ(offline.exitCode, 0) << offline.output;
  EXPECT_FALSE(Exists("backend")) << "no service is started for an offline run";
  std::ifstream file(folder / "data" / "lsds.cfg", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Decoding the stored record shows that the option was not saved as the player's setting.
  const auto settings = vastion::RecordCodec::DecodeSettings(bytes);
  ASSERT_TRUE(settings.has_value());
  EXPECT_FALSE(settings->OfflineMode());

  // No agreement is tapped here: the consent given in the offline run carries over through the
  // shared folder.
  GameRun online = Play("wait-screen APCampaign\n");
  ASSERT_EQ(online.exitCode, 0) << online.output;
  EXPECT_TRUE(Exists("backend/pairly.db")) << "the next start without the option plays online";
}

}  // namespace
