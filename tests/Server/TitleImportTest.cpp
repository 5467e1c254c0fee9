// The title as the console shows and changes it: a candidate seed's diff against the running
// title (entry by entry, old and new), the same refusals as admin reimport-seed, an apply that is
// one import with its trail row and refuses a stale diff, and the server list in which every
// server on the database notes the title revision it runs, its readiness and its headline.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "Server/Admin/AdminHistory.h"
#include "Server/Console/TitleDiff.h"
#include "Server/Http/MetricsHeadline.h"
#include "Server/Seed/SeedBundle.h"
#include "Server/Seed/SeedImporter.h"
#include "Server/Seed/TitleConfigHolder.h"
#include "Server/Services/ServerRegistry.h"
#include "Server/Services/TitleImportService.h"
#include "ServerFixture.h"
#include "WaitUntil.h"

namespace pairly_test {
namespace {

using Json = nlohmann::ordered_json;

// The shipped seed as an upload, which a case edits file by file.
Json ShippedUpload() {
  auto documents = server::SeedImporter::ReadFolder(PAIRLY_TITLE_SEED_DIR);
  EXPECT_TRUE(documents.ok()) << documents.error().message;
  return server::SeedBundle::Write(documents.value());
}

void EditFile(Json& upload, const std::string& path, const std::function<void(Json&)>& change) {
  Json value = Json::parse(upload["files"][path].get<std::string>());
  change(value);
  upload["files"][path] = value.dump();
}

server::TitleConfig ConfigOf(const Json& upload) {
  auto documents = server::SeedBundle::Read(upload.dump());
  EXPECT_TRUE(documents.ok()) << documents.error().message;
  auto config = server::TitleConfig::FromDocuments(documents.value());
  EXPECT_TRUE(config.ok());
  return config.value();
}

std::string Line(const server::TitleChange& change) {
  const char* kind = change.kind == server::TitleChange::Kind::Added     ? "added"
                     : change.kind == server::TitleChange::Kind::Removed ? "removed"
                                                                         : "changed";
  std::string line = change.section + " | " + change.key + " | " + change.field + " | " + kind;
  if (change.kind == server::TitleChange::Kind::Changed) line += " | " + change.before.dump() + " -> " + change.after.dump();
  return line;
}

TEST(TitleDiff, EachEditShowsAsTheEntriesItChangesWithOldAndNew) {
  struct Case {
    const char* what;
    std::function<void(Json&)> edit;
    std::vector<std::string> lines;
  };
  const auto file = [](const char* path, std::function<void(Json&)> change) {
    return [path, change](Json& upload) { EditFile(upload, path, change); };
  };
  const std::vector<Case> cases = {
      {"nothing", [](Json&) {}, {}},
      {"a catalog price",
       file("catalogs/MainCatalog.json",
            [](Json& catalog) {
              for (Json& item : catalog["Items"]) {
                if (item["ItemId"] == "BC_BLUE") item["VirtualCurrencyPrices"]["GD"] = 700;
              }
            }),
       {"catalog | MainCatalog / BC_BLUE | VirtualCurrencyPrices.GD | changed | 1500 -> 700"}},
      {"a price in a new currency, and a name",
       file("catalogs/MainCatalog.json",
            [](Json& catalog) {
              for (Json& item : catalog["Items"]) {
                if (item["ItemId"] == "BC_RED") {
                  item["VirtualCurrencyPrices"]["FB"] = 5;
                  item["DisplayName"] = "Scarlet card back";
                }
              }
            }),
       {"catalog | MainCatalog / BC_RED | DisplayName | changed | \"Red card back\" -> \"Scarlet card back\"",
        "catalog | MainCatalog / BC_RED | VirtualCurrencyPrices.FB | added"}},
      {"a catalog item added",
       file("catalogs/MainCatalog.json",
            [](Json& catalog) {
              catalog["Items"].push_back({{"ItemId", "BC_GOLD"}, {"ItemClass", "BackCard"}, {"VirtualCurrencyPrices", {{"GD", 9000}}}});
            }),
       {"catalog | MainCatalog / BC_GOLD |  | added"}},
      {"a store price and a store item gone",
       file("stores/DEFAULT_STORE.json",
            [](Json& store) {
              Json kept = Json::array();
              for (Json& item : store["Items"]) {
                if (item["ItemId"] == "ENERGY_PACK_SMALL") item["VirtualCurrencyPrices"]["GD"] = 250;
                if (item["ItemId"] != "ENERGY_PACK_LARGE") kept.push_back(item);
              }
              store["Items"] = kept;
            }),
       {"stores | DEFAULT_STORE / ENERGY_PACK_SMALL | VirtualCurrencyPrices.GD | changed | 200 -> 250",
        "stores | DEFAULT_STORE / ENERGY_PACK_LARGE |  | removed"}},
      {"an event's reward, and an event added",
       file("titledata/EventsGame.json",
            [](Json& events) {
              events["listEvents"][0]["rewardTLE"] = 2000;
              events["listEvents"].push_back({{"eventType", 10}, {"rewardTLE", 0}, {"pairTLE", 0},
                                              {"missionCapsSeasonal", 500}, {"eventStart", "1,6"}, {"eventEnd", "8,6"}});
            }),
       {"events | EventsGame / type 1 | rewardTLE | changed | 3000 -> 2000", "events | EventsGame / type 10 |  | added"}},
      {"grant limits",
       file("grants.json",
            [](Json& grants) {
              grants["GrantsPerMinute"] = 20;
              grants["MaxAmount"]["giftGold"]["GD"] = 30000;
              grants["CheatMaxAmount"].erase("addedVC");
            }),
       {"grants | GrantsPerMinute |  | changed | 30 -> 20", "grants | MaxAmount / giftGold | GD | changed | 25000 -> 30000",
        "grants | CheatMaxAmount / addedVC |  | removed"}},
      {"a daily reward row, matched by its day",
       file("titledata/DailyRewards2.json", [](Json& rewards) { rewards["Days"][6]["Amount"] = 900; }),
       {"titledata | DailyRewards2 | Days[Day=7].Amount | changed | 1000 -> 900"}},
      {"a currency's recharge",
       file("currencies.json",
            [](Json& currencies) {
              for (Json& currency : currencies) {
                if (currency["Code"] == "EG") currency["RechargePeriodSeconds"] = 300;
              }
            }),
       {"currencies | EG | RechargePeriodSeconds | changed | 600 -> 300"}},
      {"title data keys added and removed",
       [](Json& upload) {
         upload["files"].erase("titledata/UpdateConfig.json");
         upload["files"]["titledata/Motd.txt"] = "Welcome back";
       },
       {"titledata | UpdateConfig |  | removed", "titledata | Motd |  | added"}},
  };
  const Json shipped = ShippedUpload();
  const server::TitleConfig before = ConfigOf(shipped);
  for (const Case& c : cases) {
    Json edited = shipped;
    c.edit(edited);
    std::vector<std::string> lines;
    for (const server::TitleChange& change : server::TitleDiff::Between(before, ConfigOf(edited))) {
      lines.push_back(Line(change));
    }
    EXPECT_THAT(lines, ::testing::UnorderedElementsAreArray(c.lines)) << c.what;
  }
}

TEST(TitleDiff, ARowInsertedInTheMiddleIsOneRowAdded) {
  const Json before = {{"titledata", {{"T", {{"Days", {{{"Day", 1}, {"Amount", 5}}, {{"Day", 3}, {"Amount", 7}}}}}}}}};
  const Json after = {{"titledata",
                       {{"T", {{"Days", {{{"Day", 1}, {"Amount", 5}}, {{"Day", 2}, {"Amount", 6}}, {{"Day", 3}, {"Amount", 7}}}}}}}}};
  const auto changes = server::TitleDiff::Between(before, after);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(Line(changes[0]), "titledata | T | Days[Day=2] | added");
}

TEST(SeedBundle, TheStoredTitleWrittenAsAnUploadReadsBackAsTheSameDocuments) {
  auto documents = server::SeedImporter::ReadFolder(PAIRLY_TITLE_SEED_DIR);
  ASSERT_TRUE(documents.ok());
  documents->push_back({"titledata", "Plain", static_cast<std::int64_t>(documents->size()), "{ \"spaced\": true }"});
  auto again = server::SeedBundle::Read(server::SeedBundle::Write(*documents).dump());
  ASSERT_TRUE(again.ok()) << again.error().message;
  ASSERT_EQ(again->size(), documents->size());
  for (const server::TitleDocument& document : *documents) {
    const auto same = std::find_if(again->begin(), again->end(), [&](const server::TitleDocument& other) {
      return other.kind == document.kind && other.name == document.name;
    });
    ASSERT_NE(same, again->end()) << document.kind << " " << document.name;
    EXPECT_EQ(same->body, document.body) << "a text that is not compact JSON stays as it was: " << document.name;
  }
}

// The upload is refused for what admin reimport-seed refuses a folder for, in the same words.
TEST(SeedBundle, ASeedTheImportWouldRefuseIsRefusedNamingWhy) {
  struct Case {
    std::function<void(Json&)> edit;
    const char* named;
  };
  const std::vector<Case> cases = {
      {[](Json& upload) { upload["files"].erase("grants.json"); }, "grants.json is missing in the upload"},
      {[](Json& upload) { upload["files"]["catalogs/../../etc.json"] = "{}"; }, "catalogs/../../etc.json has no place"},
      {[](Json& upload) { upload["files"]["readme.md"] = "hello"; }, "readme.md has no place in a seed"},
      {[](Json& upload) { upload["files"]["titledata/UpdateConfig.json"] = "{not json"; },
       "titledata/UpdateConfig.json is not valid JSON"},
      {[](Json& upload) { upload["files"]["titledata/UpdateConfig.txt"] = "1.0"; }, "titledata holds UpdateConfig twice"},
      {[](Json& upload) {
         EditFile(upload, "stores/DEFAULT_STORE.json", [](Json& store) {
           store["Items"].push_back({{"ItemId", "GHOST"}, {"VirtualCurrencyPrices", {{"GD", 1}}}});
         });
       },
       "GHOST is not in the catalog"},
      {[](Json& upload) {
         EditFile(upload, "titledata/EventsGame.json", [](Json& events) { events["listEvents"][0]["rewardTLE"] = 25001; });
       },
       "titledata EventsGame: listEvents row 1 pays 25001 GD, more than the 25000 giftGold grants a call"},
      {[](Json& upload) { upload = {{"seed", 1}}; }, "the upload holds no seed"},
  };
  for (const Case& c : cases) {
    Json upload = ShippedUpload();
    c.edit(upload);
    const auto read = server::SeedBundle::Read(upload.dump());
    ASSERT_FALSE(read.ok()) << c.named;
    EXPECT_THAT(read.error().message, ::testing::HasSubstr(c.named));
  }
  const auto deep = server::SeedBundle::Read(std::string(100, '[') + std::string(100, ']'));
  ASSERT_FALSE(deep.ok());
  EXPECT_THAT(deep.error().message, ::testing::HasSubstr("nests deeper"));
}

TEST(MetricsHeadline, RatesAndTheP99ComeFromTheCountsOfTheWindow) {
  struct Case {
    const char* what;
    std::uint64_t requests;
    std::uint64_t errors;
    std::vector<std::uint64_t> atOrBelow;  // per bound: 0.5 ms, 1, 2.5, 5, 10, 25, 50, 100, 250, 500, 1000, 2500
    double seconds;
    double rate;
    std::optional<double> p99Ms;
    bool beyond;
  };
  const std::vector<Case> cases = {
      {"no requests", 0, 0, std::vector<std::uint64_t>(12, 0), 5, 0, std::nullopt, false},
      {"all fast", 100, 0, std::vector<std::uint64_t>(12, 100), 5, 20, 0.495, false},
      {"two slow in a hundred put the p99 among them", 100, 2, {0, 0, 0, 98, 98, 98, 98, 100, 100, 100, 100, 100}, 10, 10, 75,
       false},
      {"halfway into a bucket", 200, 0, {0, 0, 0, 0, 100, 200, 200, 200, 200, 200, 200, 200}, 1, 200, 24.7, false},
      {"slower than every bound", 10, 10, std::vector<std::uint64_t>(12, 0), 1, 10, 2500, true},
  };
  for (const Case& c : cases) {
    server::Metrics::Totals earlier;
    earlier.requests = 1000;
    earlier.serverErrors = 7;
    earlier.atOrBelow = std::vector<std::uint64_t>(12, 1000);
    server::Metrics::Totals later = earlier;
    later.requests += c.requests;
    later.serverErrors += c.errors;
    for (std::size_t i = 0; i < 12; ++i) later.atOrBelow[i] += c.atOrBelow[i];
    const auto headline = server::MetricsHeadline::Between(earlier, later, c.seconds);
    EXPECT_DOUBLE_EQ(headline.requestsPerSecond, c.rate) << c.what;
    EXPECT_DOUBLE_EQ(headline.errorsPerSecond, static_cast<double>(c.errors) / c.seconds) << c.what;
    ASSERT_EQ(headline.p99Seconds.has_value(), c.p99Ms.has_value()) << c.what;
    if (c.p99Ms) {
      EXPECT_NEAR(*headline.p99Seconds * 1000.0, *c.p99Ms, 0.01) << c.what;
    }
    EXPECT_EQ(headline.p99BeyondBuckets, c.beyond) << c.what;
  }
}

// The console's side of a server, on its own pool and title as the admin commands keep theirs.
class TitleImport : public ServerTest {
 protected:
  void Configure(server::ServerConfig& settings) override {
    settings.titleCheckInterval = std::chrono::milliseconds(20);
    settings.serverListInterval = serverListInterval;
  }
  void SetUp() override {
    ServerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    auto database = server::OpenDatabase(config.DatabaseUrl());
    ASSERT_TRUE(database.ok());
    pool = std::make_unique<server::DbPool>(std::shared_ptr<server::Database>(std::move(database.value())), 2);
    titles = std::make_unique<server::TitleImportService>(*pool, holder, *clock);
  }
  void TearDown() override {
    titles.reset();
    pool.reset();
    ServerTest::TearDown();
  }
  nlohmann::json Servers() {
    auto listed = server::ServerRegistry::List(*pool, *clock);
    EXPECT_TRUE(listed.ok()) << listed.error().message;
    return listed.ok() ? listed.value()["servers"] : nlohmann::json::array();
  }
  std::vector<std::string> Reasons() {
    auto running = titles->Running();
    EXPECT_TRUE(running.ok());
    std::vector<std::string> reasons;
    if (running.ok()) {
      for (const auto& entry : running.value()["imports"]) reasons.push_back(entry["reason"]);
    }
    return reasons;
  }
  static Json CheaperBlue() {
    Json upload = ShippedUpload();
    EditFile(upload, "catalogs/MainCatalog.json", [](Json& catalog) {
      for (Json& item : catalog["Items"]) {
        if (item["ItemId"] == "BC_BLUE") item["VirtualCurrencyPrices"]["GD"] = 700;
      }
    });
    return upload;
  }
  std::chrono::milliseconds serverListInterval{20};
  std::unique_ptr<server::DbPool> pool;
  server::TitleConfigHolder holder;
  std::unique_ptr<server::TitleImportService> titles;
};

TEST_P(TitleImport, AnAppliedSeedIsOneImportWithItsTrailAndReachesASecondServer) {
  server::Server second(config);
  ASSERT_TRUE(second.Start().ok());
  auto diff = titles->Diff(CheaperBlue());
  ASSERT_TRUE(diff.ok()) << diff.error().message;
  const std::int64_t base = diff.value()["baseRevision"];
  ASSERT_EQ(diff.value()["changes"].size(), 1u);
  EXPECT_EQ(diff.value()["changes"][0]["before"], 1500);
  EXPECT_EQ(diff.value()["changes"][0]["after"], 700);

  EXPECT_EQ(titles->Apply(CheaperBlue(), base, "ann", "  ").error().code, server::ErrorCode::InvalidArguments)
      << "a change of the title says why";
  auto applied = titles->Apply(CheaperBlue(), base, "ann", "spring sale");
  ASSERT_TRUE(applied.ok()) << applied.error().message;
  const std::int64_t revision = applied.value()["revision"];
  EXPECT_EQ(revision, base + 1);
  EXPECT_EQ(applied.value()["changes"], 1);

  auto trail = pool->Transact(server::TxMode::Read, [](server::DbConnection& db) {
    return db.Run("adminHistory.latest", {std::int64_t{1}});
  });
  ASSERT_TRUE(trail.ok());
  ASSERT_EQ(trail->rows.size(), 1u);
  EXPECT_EQ(trail->rows[0].Text(1), "ann");
  EXPECT_EQ(trail->rows[0].Text(2), "reimport-seed");
  EXPECT_EQ(trail->rows[0].Text(3), "console upload as revision " + std::to_string(revision) + " (1 changes)");
  EXPECT_EQ(Reasons(), std::vector<std::string>{"spring sale"});
  // Each server takes the title at its next check and notes the revision it runs.
  EXPECT_TRUE(WaitUntil([&] {
    const nlohmann::json servers = Servers();
    int taken = 0;
    for (const auto& entry : servers) taken += entry["titleRevision"] == revision ? 1 : 0;
    return servers.size() == 2 && taken == 2;
  })) << Servers().dump();
  const Player player = NewPlayer();
  server::HttpClient secondClient("127.0.0.1", second.port());
  const nlohmann::json buy = {{"ItemId", "BC_BLUE"}, {"VirtualCurrency", "GD"}, {"Price", 700}};
  auto bought = secondClient.Send("POST", "/v1/player/purchase", buy.dump(), player.ticket);
  ASSERT_TRUE(bought.ok());
  EXPECT_EQ(bought->status, 200) << "the second server sells at the applied price";

  auto again = titles->Diff(CheaperBlue());
  ASSERT_TRUE(again.ok());
  EXPECT_TRUE(again.value()["changes"].empty()) << "the running title is the applied one";
}

TEST_P(TitleImport, AnApplyAgainstATitleImportedMeanwhileIsRefusedAndChangesNothing) {
  auto diff = titles->Diff(CheaperBlue());
  ASSERT_TRUE(diff.ok());
  const std::int64_t base = diff.value()["baseRevision"];
  ASSERT_TRUE(server::SeedImporter::Import(*pool, PAIRLY_TITLE_SEED_DIR).ok());  // someone else, meanwhile
  auto applied = titles->Apply(CheaperBlue(), base, "ann", "spring sale");
  ASSERT_FALSE(applied.ok());
  EXPECT_EQ(applied.error().code, server::ErrorCode::Conflict);
  EXPECT_THAT(applied.error().message, ::testing::HasSubstr("changed meanwhile"));
  auto stored = titles->StoredSeed();
  ASSERT_TRUE(stored.ok());
  EXPECT_EQ(stored.value()["revision"], base + 1);
  EXPECT_EQ(stored.value()["files"]["catalogs/MainCatalog.json"], ShippedUpload()["files"]["catalogs/MainCatalog.json"]);
  EXPECT_TRUE(Reasons().empty());
}

TEST_P(TitleImport, TheRunningTitleIsShownBySectionAndItsSeedDiffsAsNothing) {
  auto running = titles->Running();
  ASSERT_TRUE(running.ok()) << running.error().message;
  const Json& sections = running.value()["sections"];
  EXPECT_EQ(sections["stores"]["DEFAULT_STORE / ENERGY_PACK_SMALL"]["VirtualCurrencyPrices"]["GD"], 200);
  EXPECT_EQ(sections["events"]["EventsGame / type 1"]["rewardTLE"], 3000);
  EXPECT_EQ(sections["grants"]["MaxAmount / addedVC"]["FB"], 100);
  EXPECT_EQ(sections["catalog"]["MainCatalog"]["Primary"], true);
  EXPECT_FALSE(sections["titledata"]["EventsGame"].contains("listEvents")) << "its events are under events";
  auto seed = titles->StoredSeed();
  ASSERT_TRUE(seed.ok());
  auto diff = titles->Diff(seed.value());
  ASSERT_TRUE(diff.ok()) << diff.error().message;
  EXPECT_TRUE(diff.value()["changes"].empty()) << diff.value().dump();
}

// A stored title no server can read (edited by hand in the database) stays refused and the old
// one runs; the console shows why, and an apply replaces the broken one.
TEST_P(TitleImport, AStoredTitleTheServersRefuseIsShownAndAnApplyReplacesIt) {
  auto before = titles->Running();
  ASSERT_TRUE(before.ok());
  const std::int64_t running = before.value()["revision"];
  ASSERT_TRUE(pool->RunScript("UPDATE title_documents SET body = '{not json' WHERE kind = 'catalog'").ok());
  ASSERT_TRUE(pool->RunScript("UPDATE title_revision SET revision = revision + 1").ok());

  auto shown = titles->Running();
  ASSERT_TRUE(shown.ok()) << shown.error().message;
  EXPECT_EQ(shown.value()["revision"], running) << "the title in use is shown";
  EXPECT_EQ(shown.value()["storedRevision"], running + 1);
  EXPECT_THAT(shown.value()["problem"].get<std::string>(), ::testing::HasSubstr("not a valid configuration"));
  auto diff = titles->Diff(CheaperBlue());
  ASSERT_TRUE(diff.ok()) << diff.error().message;
  EXPECT_EQ(diff.value()["baseRevision"], running + 1) << "an apply replaces the refused title";
  EXPECT_EQ(diff.value()["changes"].size(), 1u) << "compared with what players are served";
  auto applied = titles->Apply(CheaperBlue(), diff.value()["baseRevision"], "ann", "mend the catalog");
  ASSERT_TRUE(applied.ok()) << applied.error().message;
  auto after = titles->Running();
  ASSERT_TRUE(after.ok());
  EXPECT_EQ(after.value()["revision"], running + 2);
  EXPECT_EQ(after.value()["problem"], "");
}

PAIRLY_BOTH_BACKENDS(TitleImport);

// Notes written by hand on a clock the test moves: no waiting.
class ServerList : public TitleImport {
 protected:
  void Configure(server::ServerConfig& settings) override {
    serverListInterval = std::chrono::seconds(60);
    TitleImport::Configure(settings);
  }
};

TEST_P(ServerList, AServerSilentForThreeIntervalsIsStaleAndACleanStopLeavesTheList) {
  auto second = std::make_unique<server::Server>(config);
  ASSERT_TRUE(second->Start().ok());
  nlohmann::json servers = Servers();
  ASSERT_EQ(servers.size(), 2u);
  const std::int64_t stored = server::SeedImporter::StoredRevision(*pool).value();
  for (const auto& entry : servers) {
    EXPECT_FALSE(entry["stale"]) << entry.dump();
    EXPECT_TRUE(entry["ready"]) << entry.dump();
    EXPECT_EQ(entry["titleRevision"], stored);
    EXPECT_EQ(entry["headline"]["poolSize"], config.workerThreads + 1);
  }
  EXPECT_NE(servers[0]["address"], servers[1]["address"]);

  // Some traffic on the first, then four minutes in which only the first notes itself.
  NewPlayer();
  clock->AdvanceSeconds(4 * 60);
  ASSERT_TRUE(service->RefreshServerList().ok());
  servers = Servers();
  ASSERT_EQ(servers.size(), 2u);
  const std::string first = service->baseUrl();
  for (const auto& entry : servers) {
    const bool isFirst = entry["address"] == first;
    EXPECT_EQ(entry["stale"], !isFirst) << entry.dump();
    EXPECT_EQ(entry["secondsSinceSeen"], isFirst ? 0 : 240) << entry.dump();
    if (isFirst) {
      EXPECT_GT(entry["headline"]["requestsPerSecond"].get<double>(), 0.0) << entry.dump();
    }
  }

  // A server draining for a rolling restart says so in its note.
  second->BeginDrain();
  ASSERT_TRUE(second->RefreshServerList().ok());
  for (const auto& entry : Servers()) {
    if (entry["address"] == first) continue;
    EXPECT_FALSE(entry["ready"]) << entry.dump();
    EXPECT_EQ(entry["notReadyReason"], "draining");
  }

  second.reset();
  servers = Servers();
  ASSERT_EQ(servers.size(), 1u) << "a clean stop takes its note away";
  EXPECT_EQ(servers[0]["address"], first);

  // A server gone without a word for an hour is forgotten at the next note of another.
  ASSERT_TRUE(pool->RunScript("INSERT INTO servers (id, address, host, version, started_at, last_seen_at, interval_ms, "
                              "title_revision, ready, not_ready_reason, headline) VALUES ('gone', 'http://10.0.0.9:8390', "
                              "'old', '0.1', 0, " + std::to_string(kStartMs) + ", 5000, 1, 1, '', '{}')")
                  .ok());
  clock->AdvanceSeconds(61 * 60);
  ASSERT_TRUE(service->RefreshServerList().ok());
  EXPECT_EQ(Servers().size(), 1u);
}

PAIRLY_BOTH_BACKENDS(ServerList);

}  // namespace
}  // namespace pairly_test
