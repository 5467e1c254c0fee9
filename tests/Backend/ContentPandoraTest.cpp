/*
 * Checks what Pandora's content and store reads leave behind: the server time in Gaia, and title
 * data, news and the catalog in fields of the two sub-objects. A read returns before its answer,
 * so results are looked at only after Settle has stepped frames until the request status is clear.
 */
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
  pandora->contentPandora->GetEventsData();
  ASSERT_TRUE(Settle());
  const auto& data = pandora->contentPandora->eventsData->Data;
  ASSERT_EQ(data.size(), 1u);  // only the key asked for
  // The title data value is itself JSON text, so it needs a parse of its own.
  const auto events = vastion::EventJson::FromJson(data.at(vastion::GameSettings::PLAYFAB_EVENTS_DATA));
  ASSERT_TRUE(events.has_value());
  ASSERT_FALSE(events->listEvents.empty());
  EXPECT_EQ(events->listEvents.front().eventType, vastion::Enums::EventsType::TIME_LIMITED_EVENT_RUSH_GOLD);
}

TEST_F(ContentPandoraTest, TheUpdateConfigurationAndTheNews) {
  pandora->contentPandora->GetUpdateConfig();
  ASSERT_TRUE(Settle());
  const auto config = vastion::UpdateJson::FromJson(pandora->contentPandora->updateConfig->Data.at("UpdateConfig"));
  ASSERT_TRUE(config.has_value());
  EXPECT_EQ(config->updateType, vastion::Enums::UpdateType::UPDATE_OPTIONAL);

  pandora->contentPandora->GetNews();
  ASSERT_TRUE(Settle());
  const auto& news = pandora->contentPandora->titleNewsItems;
  // Fatal, because front() on an empty list is undefined.
  ASSERT_FALSE(news.empty());
  EXPECT_LE(news.size(), static_cast<std::size_t>(vastion::GameSettings::MAX_GET_NEWS));
  EXPECT_FALSE(news.front().Title.empty());
}

TEST_F(ContentPandoraTest, ASecondCatalogReadReplacesTheFirstWhole) {
  pandora->storePandora->GetCatalogStore();
  ASSERT_TRUE(Settle());
  // Kept as a number, since the second read replaces the catalog; had it appended instead, the
  // size would double.
  const std::size_t items = pandora->storePandora->itemsCatalog->Catalog.size();
  pandora->storePandora->GetCatalogStore();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(pandora->storePandora->itemsCatalog->Catalog.size(), items);
  const auto& first = pandora->storePandora->itemsCatalog->Catalog.front();
  EXPECT_EQ(first.ItemClass, "BackCard");
  EXPECT_EQ(first.CatalogVersion, "MainCatalog");
}

}  // namespace
}  // namespace backendtest
