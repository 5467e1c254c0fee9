// What the service keeps in memory to spare the database and the JSON writer: checked session
// tickets and ready-made title replies. Each is used only while what it was made from holds, and
// neither grows without bound.
#include <gtest/gtest.h>

#include "Server/Http/ReplyCache.h"
#include "Server/Services/SessionCache.h"

namespace pairly_test {
namespace {

TEST(SessionCache, AnEntryLastsAsLongAsItsTicket) {
  server::SessionCache cache;
  cache.Put("hash", {"PLAYER", "ENTITY"}, 2000, 1000);
  const auto found = cache.Find("hash", 1999);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->playerId, "PLAYER");
  EXPECT_EQ(found->entityId, "ENTITY");
  EXPECT_FALSE(cache.Find("hash", 2000).has_value()) << "expired with the ticket";
  EXPECT_FALSE(cache.Find("other", 1000).has_value());
}

TEST(SessionCache, NeverHoldsMoreThanItsCapacity) {
  server::SessionCache cache;
  const std::size_t many = server::SessionCache::kCapacity + 10;
  for (std::size_t i = 0; i < many; ++i) cache.Put("live" + std::to_string(i), {"P", "E"}, 10'000, 0);
  EXPECT_LE(cache.size(), server::SessionCache::kCapacity);
  EXPECT_TRUE(cache.Find("live" + std::to_string(many - 1), 0).has_value()) << "the newest entry is kept";
}

TEST(ReplyCache, KeepsARepliesTextUntilTheConfigurationChanges) {
  server::ReplyCache cache;
  int built = 0;
  auto make = [&]() -> server::Result<nlohmann::json> { return nlohmann::json{{"Built", ++built}}; };
  EXPECT_EQ(cache.Get(1, "catalog", make).value(), R"({"Built":1})");
  EXPECT_EQ(cache.Get(1, "catalog", make).value(), R"({"Built":1})") << "made once";
  EXPECT_EQ(cache.Get(1, "store", make).value(), R"({"Built":2})") << "each key its own reply";
  EXPECT_EQ(cache.Get(2, "catalog", make).value(), R"({"Built":3})") << "a new configuration is read afresh";
  EXPECT_EQ(cache.size(), 1u) << "the old configuration's replies are dropped";
}

TEST(ReplyCache, ErrorsAreNotKeptAndArbitraryKeysCannotGrowIt) {
  server::ReplyCache cache;
  bool fail = true;
  auto make = [&]() -> server::Result<nlohmann::json> {
    if (fail) return server::ApiError::Make(server::ErrorCode::CatalogNotFound, "none");
    return nlohmann::json::object();
  };
  EXPECT_FALSE(cache.Get(1, "catalog", make).ok());
  fail = false;
  EXPECT_TRUE(cache.Get(1, "catalog", make).ok()) << "the error was not kept";
  for (std::size_t i = 0; i < server::ReplyCache::kCapacity + 10; ++i) {
    EXPECT_TRUE(cache.Get(1, "data " + std::to_string(i), make).ok());
  }
  EXPECT_LE(cache.size(), server::ReplyCache::kCapacity);
}

}  // namespace
}  // namespace pairly_test
