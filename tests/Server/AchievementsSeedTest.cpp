// The title's game-services achievements document: the shipped one defines the eighteen tier
// achievements the game mirrors to, and one that would leave an achievement without a usable
// total is refused whole rather than half taken.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Server/Seed/SeedImporter.h"
#include "Server/Seed/TitleConfig.h"

namespace pairly_test {
namespace {

// Loads the shipped title documents and checks the achievements one in two ways: as it stands, and
// with its body replaced by a broken one. The replacement keeps the other documents as shipped, so
// a refusal by TitleConfig::FromDocuments can only come from the text a test puts in.
std::vector<server::TitleDocument> ShippedWith(const std::string& achievements) {
  auto documents = server::SeedImporter::ReadFolder(PAIRLY_TITLE_SEED_DIR);
  EXPECT_TRUE(documents.ok());
  for (auto& document : *documents) {
    if (document.kind == "achievements") document.body = achievements;
  }
  return *documents;
}

TEST(AchievementsSeed, TheShippedConsoleDefinesEveryTierTheGameMirrorsTo) {
  auto documents = server::SeedImporter::ReadFolder(PAIRLY_TITLE_SEED_DIR);
  ASSERT_TRUE(documents.ok()) << documents.error().message;
  auto config = server::TitleConfig::FromDocuments(*documents);
  ASSERT_TRUE(config.ok());
  // Six keys times three tiers makes 18; with each id found below, there is no room for an extra
  // one.
  ASSERT_EQ(config->achievements().size(), 18u);
  for (int key = 1; key <= 6; ++key) {
    for (int tier = 1; tier <= 3; ++tier) {
      const std::string id = "PAIRLY-ACH" + std::to_string(key) + "-TIER-" + std::to_string(tier);
      ASSERT_NE(config->Achievement(id), nullptr) << id;
      EXPECT_FALSE(config->Achievement(id)->name.empty());
    }
  }
  EXPECT_EQ(config->Achievement("PAIRLY-ACH2-TIER-3")->totalSteps, 120);
}

TEST(AchievementsSeed, AnAchievementWithoutAUsableTotalIsRefused) {
  // In order: an object instead of a list, a zero total, a fraction, no total, no name, a total
  // beyond 32 bits (the largest signed one is 2147483647), and the same id twice.
  for (const char* body :
       {R"({"AchievementId":"A"})", R"([{"AchievementId":"A","Name":"A","TotalSteps":0}])",
        R"([{"AchievementId":"A","Name":"A","TotalSteps":2.5}])", R"([{"AchievementId":"A","Name":"A"}])",
        R"([{"AchievementId":"A","TotalSteps":3}])", R"([{"AchievementId":"A","Name":"A","TotalSteps":99999999999}])",
        R"([{"AchievementId":"A","Name":"A","TotalSteps":1},{"AchievementId":"A","Name":"B","TotalSteps":2}])"}) {
    auto config = server::TitleConfig::FromDocuments(ShippedWith(body));
    ASSERT_FALSE(config.ok()) << body;
    // The message has to name the document, so a failure for some unrelated reason does not pass.
    EXPECT_THAT(config.error().message, ::testing::HasSubstr("achievements")) << body;
  }
}

}  // namespace
}  // namespace pairly_test
