// The game binary on a data folder whose files were damaged behind its back: whatever happened
// to the device identifier or to the embedded service's database, a returning player comes
// back to Home with their progress, the damaged file is kept aside, and the log says so.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct GameRun {
  int exitCode;
  std::string output;
};

// Runs `pairly --headless --script` on `data` with the given commands; with `largestFileKiB`,
// as on a full disk: no file the game writes may grow past that size (writes beyond it fail
// with an error rather than ending the game).
GameRun Play(const fs::path& data, const std::string& commands, int largestFileKiB = -1) {
  const fs::path script = data.parent_path() / "script.txt";
  std::ofstream(script) << commands;
  const std::string limit =
      largestFileKiB < 0 ? "" : "trap '' XFSZ; ulimit -f " + std::to_string(largestFileKiB) + "; exec ";
  const std::string command = limit + std::string(PAIRLY_BIN_DIR) + "/pairly --headless --seed 7 --data-dir " +
                              data.string() + " --script " + script.string() + " 2>&1";
  GameRun run{-1, {}};
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) run.output += buffer.data();
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> FilesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) found.push_back(name);
  }
  return found;
}

void Overwrite(const fs::path& file, const std::string& bytes) {
  fs::remove_all(file);
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string RandomBytes(std::size_t count) {
  std::string bytes;
  unsigned state = 12345;
  for (std::size_t i = 0; i < count; ++i) {
    state = state * 1103515245 + 12345;
    bytes += static_cast<char>(state >> 16);
  }
  return bytes;
}

const char* const ReachHome = "screen\nwait-screen Home\n";

struct Damage {
  const char* name;
  const char* file;  // inside the data folder
  std::function<void(const fs::path& file, const fs::path& outside)> apply;
  bool needsPermissions = false;  // chmod means nothing to root
};

std::string CaseName(const ::testing::TestParamInfo<Damage>& info) { return info.param.name; }
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

// One player who agreed, won the tutorial online and reached Home, copied for each test.
class PlayedDeviceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_played = fs::temp_directory_path() / ("pairly-damaged-" + std::to_string(::getpid()));
    fs::remove_all(s_played);
    fs::create_directories(s_played / "data");
    s_setUp = Play(s_played / "data",
                   "wait-popup POPUP_AGREEMENT\ntap btnAgree\nwait-screen APCampaign\ntap popupTutorial/btnPlay\n"
                   "tap cards[0]\ntap cards[3]\nadvance 0.5\ntap cards[1]\ntap cards[2]\n"
                   "wait-popup POPUP_RESULT\ntap btnOKWin\nwait-screen Home\n");
  }
  static void TearDownTestSuite() { fs::remove_all(s_played); }

  void SetUp() override {
    ASSERT_EQ(s_setUp.exitCode, 0) << s_setUp.output;
    folder = s_played.string() + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : folder) {
      if (c == '/') c = '-';
    }
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy(s_played / "data", Data(), fs::copy_options::recursive);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  fs::path Data() const { return fs::path(folder) / "data"; }
  fs::path Outside() const { return fs::path(folder) / "outside.txt"; }

  static inline fs::path s_played;
  static inline GameRun s_setUp{-1, {}};
  std::string folder;
};

// The disk fills up while a returning player starts the game (the service cannot write its
// database, the error popup shows); once space is freed, the next start is a normal one.
TEST_F(PlayedDeviceTest, AfterAFullDiskIsFreedTheNextStartIsNormal) {
  const std::string progress = Contents(Data() / "lsdp.cfg");
  const GameRun full = Play(Data(), "frames 300\ntree\n", 1);
  EXPECT_NE(full.output.find("btnRetry"), std::string::npos) << full.output;
  const GameRun freed = Play(Data(), ReachHome + std::string("tree\n"));
  ASSERT_EQ(freed.exitCode, 0) << freed.output;
  EXPECT_EQ(freed.output.find("btnRetry"), std::string::npos) << freed.output;
  EXPECT_EQ(Contents(Data() / "lsdp.cfg"), progress);
}

class DamagedFilesTest : public PlayedDeviceTest, public ::testing::WithParamInterface<Damage> {
 protected:
  void SetUp() override {
    if (GetParam().needsPermissions && ::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    PlayedDeviceTest::SetUp();
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(Data() / GetParam().file, fs::perms::owner_all, ignored);
    PlayedDeviceTest::TearDown();
  }
};

TEST_P(DamagedFilesTest, TheReturningPlayerKeepsTheirProgressAndTheDamagedFileIsKeptAside) {
  const Damage& damage = GetParam();
  const fs::path file = Data() / damage.file;
  damage.apply(file, Outside());
  const std::string outsideBefore = Contents(Outside());

  const GameRun run = Play(Data(), ReachHome);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("warning:"), std::string::npos) << run.output;
  EXPECT_EQ(FilesStartingWith(file.parent_path(), file.filename().string() + ".unreadable-").size(), 1u) << run.output;
  EXPECT_EQ(Contents(Outside()), outsideBefore) << "written through a link";

  // The device's progress went up to the account it now signs in to: with the device copy
  // gone, the server's copy alone brings the player back to Home.
  fs::remove(Data() / "lsdp.cfg");
  const GameRun again = Play(Data(), ReachHome);
  EXPECT_EQ(again.exitCode, 0) << again.output;
  EXPECT_EQ(again.output.find("warning:"), std::string::npos) << again.output;
}

void Truncate(const fs::path& file, const fs::path&) { fs::resize_file(file, fs::file_size(file) / 2); }
void Empty(const fs::path& file, const fs::path&) { Overwrite(file, ""); }
void OneByte(const fs::path& file, const fs::path&) { Overwrite(file, "S"); }
void Random(const fs::path& file, const fs::path&) { Overwrite(file, RandomBytes(fs::file_size(file) + 1)); }
void Unreadable(const fs::path& file, const fs::path&) { fs::permissions(file, fs::perms::none); }
void Folder(const fs::path& file, const fs::path&) {
  fs::remove(file);
  fs::create_directories(file / "inside");
}
void LinkOutside(const fs::path& file, const fs::path& outside) {
  std::ofstream(outside) << "0123456789abcdef0123456789abcdef";
  fs::remove(file);
  fs::create_symlink(outside, file);
}

INSTANTIATE_TEST_SUITE_P(
    DeviceIdentifier, DamagedFilesTest,
    ::testing::Values(Damage{"IdTruncated", ".device-id", Truncate}, Damage{"IdEmpty", ".device-id", Empty},
                      Damage{"IdRandom", ".device-id", Random}, Damage{"IdFolder", ".device-id", Folder},
                      Damage{"IdLinkOutside", ".device-id", LinkOutside},
                      Damage{"IdUnreadable", ".device-id", Unreadable, true}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    EmbeddedDatabase, DamagedFilesTest,
    ::testing::Values(Damage{"DbTruncated", "backend/pairly.db", Truncate},
                      Damage{"DbEmpty", "backend/pairly.db", Empty},
                      Damage{"DbOneByte", "backend/pairly.db", OneByte},
                      Damage{"DbRandom", "backend/pairly.db", Random},
                      Damage{"DbFolder", "backend/pairly.db", Folder},
                      Damage{"DbUnreadable", "backend/pairly.db", Unreadable, true}),
    CaseName);

}  // namespace
