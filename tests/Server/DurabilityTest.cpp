// The durability setting reaches every SQLite connection the server opens.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "Server/ServerConfig.h"
#include "Server/Storage/Database.h"

namespace {

struct DurabilityCase {
  server::Durability durability;
  std::int64_t synchronous;  // what PRAGMA synchronous reads back
};

class DurabilityTest : public ::testing::TestWithParam<DurabilityCase> {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pairly-durability-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::string folder;
};

TEST_P(DurabilityTest, ConnectionSyncsAsConfigured) {
  auto database = server::OpenDatabase("sqlite:" + folder + "/pairly.db", GetParam().durability);
  ASSERT_TRUE(database.ok());
  for (int i = 0; i < 2; ++i) {  // every connection, not only the first
    auto connection = database.value()->Connect();
    ASSERT_TRUE(connection.ok());
    auto rows = connection.value()->Run("storage.synchronous", {});
    ASSERT_TRUE(rows.ok()) << rows.error().message;
    EXPECT_EQ(rows->front().Int(0), GetParam().synchronous);
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, DurabilityTest,
                         ::testing::Values(DurabilityCase{server::Durability::Full, 2},
                                           DurabilityCase{server::Durability::Normal, 1}),
                         [](const auto& info) { return info.param.synchronous == 2 ? "Full" : "Normal"; });

TEST(DurabilityDefault, AnsweredWritesSurvivePowerLossUnlessToldOtherwise) {
  EXPECT_EQ(server::ServerConfig{}.durability, server::Durability::Full);
}

}  // namespace
