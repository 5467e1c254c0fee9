// The kept game-services account: its secret never lies in the file in clear, and a file that
// cannot be read is moved aside (so the next sign-in makes a new account) instead of failing
// every sign-in from then on.
#include "Platform/GameServices/GameServicesAccount.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

namespace fs = std::filesystem;

class GameServicesAccountTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::remove_all(folder); }  // nothing a run with the same process id left
  void TearDown() override { fs::remove_all(folder); }
  std::string FileText() const {
    std::ifstream in(folder / GameServicesAccount::FILE_NAME);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  fs::path folder = fs::temp_directory_path() / ("pairly-gs-account-" + std::to_string(::getpid()));
};

TEST_F(GameServicesAccountTest, KeepsTheAccountWithItsSecretSealed) {
  std::string problem;
  EXPECT_FALSE(GameServicesAccount::Load(folder, problem));
  EXPECT_TRUE(problem.empty());
  ASSERT_TRUE((GameServicesAccount{"GS1234", "the-secret-of-the-account"}.Save(folder, problem))) << problem;
  EXPECT_EQ(FileText().find("the-secret-of-the-account"), std::string::npos) << FileText();
  const auto loaded = GameServicesAccount::Load(folder, problem);
  ASSERT_TRUE(loaded) << problem;
  EXPECT_EQ(loaded->accountId, "GS1234");
  EXPECT_EQ(loaded->secret, "the-secret-of-the-account");
}

TEST_F(GameServicesAccountTest, AnUnreadableFileIsMovedAsideAndSaid) {
  struct Case {
    const char* name;
    std::string content;
  };
  for (const Case& c : {Case{"not json", "{{{"}, Case{"no secret", R"({"AccountId":"GS1"})"},
                        Case{"a foreign seal", R"({"AccountId":"GS1","SealedSecret":"AAAA"})"}}) {
    SCOPED_TRACE(c.name);
    fs::create_directories(folder);
    std::ofstream(folder / GameServicesAccount::FILE_NAME) << c.content;
    std::string problem;
    EXPECT_FALSE(GameServicesAccount::Load(folder, problem));
    EXPECT_NE(problem.find("moved to"), std::string::npos) << problem;
    EXPECT_FALSE(fs::exists(folder / GameServicesAccount::FILE_NAME));
    problem.clear();
    EXPECT_FALSE(GameServicesAccount::Load(folder, problem));
    EXPECT_TRUE(problem.empty()) << "said once: " << problem;
    fs::remove_all(folder);
  }
}

}  // namespace
}  // namespace platform
