// Out of file descriptors: the server backs off accepting and logs the failure a bounded number
// of times instead of once per try, stays alive, and serves again once connections close.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "RawConnection.h"
#include "Server/Client/HttpClient.h"
#include "ServerProcess.h"

namespace pairly_test {
namespace {

std::size_t LinesContaining(const std::string& file, const std::string& text) {
  std::ifstream in(file);
  std::size_t count = 0;
  for (std::string line; std::getline(in, line);) count += line.find(text) != std::string::npos ? 1 : 0;
  return count;
}

bool Healthy(unsigned short port) {
  server::HttpClient client("127.0.0.1", port);
  auto reply = client.Send("GET", "/health", "");
  return reply.ok() && reply.value().status == 200;
}

TEST(Descriptors, RunningOutOfThemIsLoggedBoundedlyAndServingGoesOnAfter) {
  if (!std::filesystem::exists(ServerProcess::Program())) GTEST_SKIP() << "pairly-server is not built";
  char pattern[] = "/tmp/pairly-descriptors-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  const std::string log = dir + "/server.log";
  {
    ServerProcess program({"--data-dir", dir + "/data", "--listen", "127.0.0.1:0", "--log-file", log});
    ASSERT_GT(program.port(), 0) << program.firstLine();
    // Every path the server takes while short of descriptors runs once first (the sanitizers'
    // own checks open a pipe the first time they meet a type, which they could not do later).
    ASSERT_TRUE(Healthy(program.port()));
    {
      server::HttpClient client("127.0.0.1", program.port());
      ASSERT_TRUE(client.Post("/v1/auth/device", {{"AndroidDeviceId", "fd"}, {"CreateAccount", true}}).ok());
    }
    // Then the process may hold 64 descriptors at most, and 200 connections arrive.
    const rlimit low{64, 64};
    ASSERT_EQ(prlimit(program.pid(), RLIMIT_NOFILE, &low, nullptr), 0);
    {
      std::vector<std::unique_ptr<RawConnection>> flood;
      for (int i = 0; i < 200; ++i) flood.push_back(std::make_unique<RawConnection>(program.port(), 1));
      std::this_thread::sleep_for(std::chrono::seconds(2));  // the accept loop meets the limit meanwhile
    }
    bool served = false;
    for (int attempt = 0; attempt < 100 && !served; ++attempt) {
      served = Healthy(program.port());
      if (!served) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(served) << "the server answers once the connections have closed";
    EXPECT_EQ(program.End(), 0);
  }
  const std::size_t failures = LinesContaining(log, "accept failed");
  EXPECT_GE(failures, 1u) << "the limit was met";
  EXPECT_LE(failures, 4u) << "logged once per interval, not once per try";
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

}  // namespace
}  // namespace pairly_test
