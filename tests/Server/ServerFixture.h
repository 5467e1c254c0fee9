#pragma once
// The real service on a loopback port with a fresh database per test (SQLite in a temporary
// folder, or a new PostgreSQL database), on a clock the test moves by hand.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "Server/Client/HttpClient.h"
#include "Server/ManualClock.h"
#include "Server/Server.h"

namespace pairly_test {

enum class Backend { Sqlite, Postgres };

struct Reply {
  int status = 0;
  nlohmann::json body;
  std::string retryAfter;
  int code() const { return body.is_object() && body.contains("code") ? body["code"].get<int>() : 0; }
};

struct Player {
  std::string id;
  std::string entityId;
  std::string ticket;
};

// 2024-03-12T10:00:00Z: a fixed start so dates in tests are known.
constexpr std::int64_t kStartMs = 1710237600000;

class ServerTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Tests that need other settings change them here before the server starts.
  virtual void Configure(server::ServerConfig& config) { (void)config; }

  Reply Post(const std::string& path, const nlohmann::json& body, const std::string& ticket = {});
  Reply Send(const std::string& method, const std::string& target, const std::string& body,
             const std::string& ticket = {});
  Player NewPlayer(const std::string& deviceId = {});
  nlohmann::json Balances(const Player& player);
  std::int64_t Balance(const Player& player, const std::string& code);
  Reply Run(const Player& player, const std::string& function, const nlohmann::json& arguments);
  void Restart();
  std::unique_ptr<server::HttpClient> NewClient() const;

  std::shared_ptr<server::ManualClock> clock = std::make_shared<server::ManualClock>(kStartMs);
  server::ServerConfig config;
  std::unique_ptr<server::Server> service;
  std::unique_ptr<server::HttpClient> client;
  std::string tempDir;
  int devices = 0;
};

std::string BackendName(const ::testing::TestParamInfo<Backend>& info);

// A new, empty database on either backend, for tests of the storage itself (no server): a new
// PostgreSQL database, or a SQLite file in a new folder.
class EmptyDatabaseTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string url;      // sqlite:PATH or postgresql://...
  std::string tempDir;  // the SQLite file's folder
};

}  // namespace pairly_test

// Runs a suite of ServerTest cases against both databases.
#define PAIRLY_BOTH_BACKENDS(Suite)                                                                        \
  INSTANTIATE_TEST_SUITE_P(Storage, Suite,                                                                 \
                           ::testing::Values(pairly_test::Backend::Sqlite, pairly_test::Backend::Postgres), \
                           pairly_test::BackendName)
