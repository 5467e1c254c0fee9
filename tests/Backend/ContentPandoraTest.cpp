#include "Backend/BackendFixture.h"

#include "Vastion/Pandora/Base/EventJson.h"
#include "Vastion/Pandora/Base/UpdateJson.h"

namespace backendtest {
namespace {

class ContentPandoraTest : public BackendFixture {
 protected:
  void SetUp() override {
    BackendFixture::SetUp();
    SignIn();
  }
};

TEST_F(ContentPandoraTest, TheServerTimeBecomesGaiasClock) {
  pandora->contentPandora->GetServerTime();
  ASSERT_TRUE(Settle());
  // Exact equality works because the service runs on a manual clock, which stays at kStartMs until
  // a test moves it.
  EXPECT_EQ(gaia->serverTime, engine::DateTime::FromCivil(2024, 3, 12, 10, 0, 0, 0, engine::DateTimeKind::Utc));
}

TEST_F(ContentPandoraTest, TheEventsTitleDataReadsAsEvents) {
  const auto read = pandora->contentPandora->GetEventsData();
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(read.reply());
  const auto data = read.reply()->Data;
  ASSERT_EQ(data.size(), 1u);  // only the key asked for
  const auto events = vastion::EventJson::FromJson(data.at(vastion::GameSettings::PLAYFAB_EVENTS_DATA));
  ASSERT_TRUE(events.has_value());
  ASSERT_FALSE(events->listEvents.empty());
  EXPECT_EQ(events->listEvents.front().eventType, vastion::Enums::EventsType::TIME_LIMITED_EVENT_RUSH_GOLD);
}

TEST_F(ContentPandoraTest, TheUpdateConfigurationAndTheNews) {
  const auto configRead = pandora->contentPandora->GetUpdateConfig();
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(configRead.reply());
  const auto config = vastion::UpdateJson::FromJson(configRead.reply()->Data.at("UpdateConfig"));
  ASSERT_TRUE(config.has_value());
  EXPECT_EQ(config->updateType, vastion::Enums::UpdateType::UPDATE_OPTIONAL);

  const auto newsRead = pandora->contentPandora->GetNews();
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(newsRead.reply());
  const auto news = newsRead.reply()->News;
  ASSERT_FALSE(news.empty());
  EXPECT_LE(news.size(), static_cast<std::size_t>(vastion::GameSettings::MAX_GET_NEWS));
  EXPECT_FALSE(news.front().Title.empty());
}

TEST_F(ContentPandoraTest, ASecondCatalogReadGivesTheWholeCatalogAgain) {
  const auto firstRead = pandora->storePandora->GetCatalogStore();
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(firstRead.reply());
  const std::size_t items = firstRead.reply()->Catalog.size();
  const auto secondRead = pandora->storePandora->GetCatalogStore();
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(secondRead.reply());
  EXPECT_EQ(secondRead.reply()->Catalog.size(), items);
  const auto first = secondRead.reply()->Catalog.front();
  EXPECT_EQ(first.ItemClass, "BackCard");
  EXPECT_EQ(first.CatalogVersion, "MainCatalog");
}

}  // namespace
}  // namespace backendtest
