#include "Backend/BackendFixture.h"

#include <algorithm>

#include "Vastion/Artemis/Base/DailyRewardsJson.h"
#include "Vastion/Utils/TimeHelper.h"

namespace backendtest {
namespace {

class PlayerPandoraTest : public BackendFixture {
 protected:
  // Builds the same value on every call, so a test can compare against a fresh copy. The fraction
  // of a second and the escaped quotes are there to be lost if a round trip rounds or re-escapes
  // anything.
  vastion::DataPlayer SampleRecord() const {
    vastion::DataPlayer record;
    record.SetTutorialComplete(true);
    record.SetTimeStamp(*vastion::TimeHelper::ConvertStringToDate("2024-03-10T08:30:15.1234567+00:00"));
    record.SetJsonData(R"({"playerLevel":4,"missions":[1,2,3],"name":"Ana \"A\""})");
    return record;
  }
  // Writes an entry past the client's own upload code, which lets a test store text that the
  // client would not produce. Signing in with the engine's device identifier makes it land in the
  // same player's data.
  void StoreRaw(const std::string& key, const std::string& value) {
    server::HttpClient raw = Raw();
    auto signIn = raw.Post("/v1/auth/device", {{"AndroidDeviceId", engine->device().deviceUniqueIdentifier}});
    ASSERT_TRUE(signIn.ok());
    auto stored = raw.Post("/v1/player/data/update", {{"Data", {{key, value}}}},
                           signIn->Json()["SessionTicket"].get<std::string>());
    ASSERT_TRUE(stored.ok());
    ASSERT_EQ(stored->status, 200) << stored->body;
  }
};

TEST_F(PlayerPandoraTest, TheUploadedRecordReadsBackEqualAndReplacesTheDeviceFile) {
  SignIn();
  const vastion::DataPlayer uploaded = SampleRecord();
  hestia->dataPlayer = uploaded;
  pandora->playerPandora->SavePlayerDataOnline();
  ASSERT_TRUE(Settle());

  // Blanks both the record in memory and the one on the device, so the equality below can only
  // come from the download.
  hestia->dataPlayer = vastion::DataPlayer();
  hestia->SaveDataPlayer();
  pandora->playerPandora->GetPlayerDataOnline();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(hestia->dataPlayer, uploaded);
  // "lsdp.cfg" now holds the server copy.
  hestia->dataPlayer = vastion::DataPlayer();
  hestia->LoadDataPlayer();
  EXPECT_EQ(hestia->dataPlayer, uploaded);
}

TEST_F(PlayerPandoraTest, ARecordWithoutProgressIsNotSent) {
  SignIn();
  hestia->dataPlayer = vastion::DataPlayer();
  pandora->playerPandora->SavePlayerDataOnline();
  // A zero status straight after the call means no request is pending; the frames that follow
  // would expose one sent late.
  EXPECT_EQ(pandora->m_status, 0);
  Frames(3);
  EXPECT_EQ(Count("POST /v1/player/data/update"), 0u);
}

TEST_F(PlayerPandoraTest, AnEmptyDataMapChangesNothingOnTheDevice) {
  SignIn();
  hestia->dataPlayer = SampleRecord();
  pandora->playerPandora->GetPlayerDataOnline();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(hestia->dataPlayer, SampleRecord());
  EXPECT_FALSE(hestia->FilePlayerExist());
  EXPECT_FALSE(context->artemis().dailyRewards->dailyRewardsData.has_value());
}

TEST_F(PlayerPandoraTest, OnlyTheDailyRewardsEntryReplacesOnlyTheDailyRewards) {
  SignIn();
  vastion::DailyRewardsJson rewards;
  rewards.Month = 3;
  rewards.Days.push_back({1, 100, "GD", true});
  rewards.Streaks.push_back({3, 300, "GD", false});
  context->artemis().dailyRewards->dailyRewardsData = rewards;
  pandora->playerPandora->SavePlayerDailyRewardsOnline();
  ASSERT_TRUE(Settle());

  context->artemis().dailyRewards->dailyRewardsData.reset();
  hestia->dataPlayer = SampleRecord();
  pandora->playerPandora->GetPlayerDataOnline();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(context->artemis().dailyRewards->dailyRewardsData, rewards);
  EXPECT_EQ(hestia->dataPlayer, SampleRecord());
}

TEST_F(PlayerPandoraTest, AnUnreadableServerCopyIsLeftAloneAndTheTaskGoesOn) {
  SignIn();
  StoreRaw("PLAYER_DATA", "not a record");
  hestia->dataPlayer = SampleRecord();
  pandora->playerPandora->GetPlayerDataOnline();
  // Settling matters as much as the unchanged record: text that can't be parsed must not leave the
  // request hanging.
  EXPECT_TRUE(Settle());
  EXPECT_EQ(hestia->dataPlayer, SampleRecord());
}

TEST_F(PlayerPandoraTest, TheInventoryCarriesBalancesAndOwnedItems) {
  SignIn();
  const auto catalogRead = pandora->storePandora->GetCatalogStore();
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(catalogRead.reply());
  const auto catalog = catalogRead.reply()->Catalog;
  for (const char* id : {"BC_DEFAULT", "BG_DEFAULT"}) {
    const auto item = std::find_if(catalog.begin(), catalog.end(), [id](const auto& entry) { return entry.ItemId == id; });
    ASSERT_NE(item, catalog.end());
    const auto bought = pandora->storePandora->PurchaseCatalogItem(*item, vastion::Enums::Currencies::GD);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(bought.reply().has_value());
    EXPECT_EQ(bought.reply()->Items.front().ItemId, id);
  }
  pandora->cloudScript->CloudScriptRun("consumeEnergy", 1, "CAMPAIGN GAME");
  const auto inventoryRead = pandora->playerPandora->GetPlayerInventories();
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(inventoryRead.reply());
  const auto inventory = *inventoryRead.reply();
  std::vector<std::string> owned;
  for (const auto& instance : inventory.Inventory) owned.push_back(instance.ItemId);
  std::sort(owned.begin(), owned.end());
  EXPECT_EQ(owned, (std::vector<std::string>{"BC_DEFAULT", "BG_DEFAULT"}));
  EXPECT_EQ(inventory.VirtualCurrency.at("EG"), 9);
  // Below its maximum, energy tells when the next unit comes.
  ASSERT_TRUE(inventory.VirtualCurrencyRechargeTimes.contains("EG"));
  EXPECT_GT(inventory.VirtualCurrencyRechargeTimes.at("EG").SecondsToRecharge, 0);
}

TEST_F(PlayerPandoraTest, AStorePurchaseIsChargedAtTheStorePrice) {
  SignIn();
  const auto storeRead = pandora->storePandora->GetStoreItems();
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(storeRead.reply());
  const auto store = storeRead.reply()->Store;
  const auto pack = std::find_if(store.begin(), store.end(), [](const auto& item) { return item.ItemId == "ENERGY_PACK_SMALL"; });
  ASSERT_NE(pack, store.end());
  pandora->storePandora->PurchaseStoreItem(*pack, vastion::Enums::Currencies::GD, "DEFAULT_STORE", "MainCatalog", false);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Balance("GD"), 1000 - static_cast<std::int32_t>(pack->VirtualCurrencyPrices.at("GD")));
}

TEST_F(PlayerPandoraTest, DisplayNameAndAccountInformation) {
  SignIn();
  pandora->playerPandora->ChangeUsername("CHEATS");
  ASSERT_TRUE(Settle());
  const auto read = pandora->playerPandora->GetAccountInfo();
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(read.reply().has_value());
  const platform::AccountInfo account = read.reply()->AccountInfo;
  EXPECT_EQ(account.PlayerId, PlayerId());
  EXPECT_EQ(account.TitleInfo.DisplayName, std::optional<std::string>("CHEATS"));
}

}  // namespace
}  // namespace backendtest
