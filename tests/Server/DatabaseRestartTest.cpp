// PostgreSQL restarted under an idle server: the pooled connections it ended are replaced on
// their next use, so no request fails once the database is back.
#include <thread>
#include <vector>

#include "PostgresCluster.h"
#include "ServerFixture.h"

namespace pairly_test {
namespace {

class DatabaseRestartTest : public ServerTest {};

TEST_P(DatabaseRestartTest, EveryRequestAfterTheRestartSucceeds) {
  const Player player = NewPlayer();
  // Fill the pool: each worker keeps a connection once it has used one.
  {
    std::vector<std::jthread> readers;
    for (std::size_t i = 0; i < config.workerThreads; ++i) {
      readers.emplace_back([&] {
        auto own = NewClient();
        for (int n = 0; n < 5; ++n) (void)own->Post("/v1/player/inventory", nlohmann::json::object(), player.ticket);
      });
    }
  }
  ASSERT_TRUE(PostgresCluster::Instance().Restart());

  // More requests than the pool holds connections, reads and writes, one after the other so
  // each may meet a connection the restart ended.
  for (std::size_t i = 0; i < 2 * (config.workerThreads + 1); ++i) {
    const Reply read = Post("/v1/player/inventory", nlohmann::json::object(), player.ticket);
    EXPECT_EQ(read.status, 200) << "read " << i << ": " << read.body.dump();
    const Reply write = Post("/v1/auth/device", {{"AndroidDeviceId", "after-restart-" + std::to_string(i)},
                                                  {"OS", "Android 14"},
                                                  {"CreateAccount", true}});
    EXPECT_EQ(write.status, 200) << "write " << i << ": " << write.body.dump();
  }
}

INSTANTIATE_TEST_SUITE_P(Storage, DatabaseRestartTest, ::testing::Values(Backend::Postgres), BackendName);

}  // namespace
}  // namespace pairly_test
