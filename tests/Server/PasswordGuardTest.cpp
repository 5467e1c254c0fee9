// Password checks cost memory and CPU, so they run on a small pool of their own that refuses
// work beyond its queue, and repeated wrong passwords pause e-mail sign-ins for that account and
// for that address (429 with Retry-After) while every other route goes on as before.
#include <future>
#include <optional>

#include "Server/Services/BoundedPool.h"
#include "Server/Services/PasswordLimits.h"
#include "ServerFixture.h"

namespace pairly_test {
namespace {

// A pool with one thread and a queue of one can hold two jobs: the first runs, the second waits,
// and the third gets an empty optional. The first job is held at a gate, so the counts don't
// depend on timing.
TEST(BoundedPool, RefusesWorkBeyondItsThreadsAndQueue) {
  server::BoundedPool pool(1, 1);
  std::promise<void> started;
  std::promise<void> release;
  std::shared_future<void> gate = release.get_future().share();
  auto first = pool.TrySubmit<int>([&started, gate] {
    started.set_value();
    gate.wait();
    return 1;
  });
  ASSERT_TRUE(first.has_value());
  // Waits until the first job is on the thread. Without this it might still sit in the queue, and
  // the second job would be refused in its place.
  started.get_future().wait();
  auto second = pool.TrySubmit<int>([] { return 2; });
  auto third = pool.TrySubmit<int>([] { return 3; });
  ASSERT_TRUE(second.has_value()) << "one may wait while the thread is busy";
  EXPECT_FALSE(third.has_value()) << "the queue is full";
  release.set_value();
  EXPECT_EQ(first->get(), 1);
  EXPECT_EQ(second->get(), 2);
  auto fourth = pool.TrySubmit<int>([] { return 4; });
  ASSERT_TRUE(fourth.has_value()) << "the queue has room again";
  EXPECT_EQ(fourth->get(), 4);
}

// Each check holds a request worker while it waits and runs, so by default password work never
// takes more than half the workers: a flood of sign-ins leaves the rest to every other request.
TEST(PasswordLimits, PasswordWorkStaysWithinHalfTheRequestWorkersUnlessToldOtherwise) {
  struct Case {
    std::size_t threads;
    std::optional<std::size_t> queue;
    std::size_t workers;
    std::size_t expectedThreads;  // 0: one per core, up to half the workers
    std::size_t expectedCapacity;
  };
  const Case cases[] = {
      {0, std::nullopt, 16, 0, 8}, {3, std::nullopt, 16, 3, 8}, {12, std::nullopt, 16, 12, 12},
      {2, 10, 16, 2, 12},          {0, std::nullopt, 2, 1, 1},
  };
  for (const Case& c : cases) {
    server::PasswordLimits limits;
    limits.threads = c.threads;
    limits.queue = c.queue;
    limits.requestWorkers = c.workers;
    if (c.expectedThreads > 0) EXPECT_EQ(limits.Threads(), c.expectedThreads) << c.threads << "/" << c.workers;
    EXPECT_LE(limits.Threads(), std::max<std::size_t>(c.threads, c.workers / 2));
    EXPECT_EQ(limits.Threads() + limits.Queue(), c.expectedCapacity) << c.threads << "/" << c.workers;
  }
}

class PasswordGuard : public ServerTest {
 protected:
  void Configure(server::ServerConfig& settings) override {
    // The address limit is above the account limit, so the three failures of the account test stay
    // short of the six that pause the address.
    settings.passwordLimits.failuresPerAccount = 3;
    settings.passwordLimits.failuresPerAddress = 6;
    settings.passwordLimits.failureWindowSeconds = 60;
  }
  void AddEmail(const std::string& email) {
    const Player player = NewPlayer();
    const Reply added = Post("/v1/account/add-username-password",
                             {{"Username", "user" + std::to_string(++names)}, {"Email", email}, {"Password", kRight}},
                             player.ticket);
    ASSERT_EQ(added.status, 200) << added.body.dump();
  }
  Reply SignIn(const std::string& email, const std::string& password) {
    return Post("/v1/auth/email", {{"Email", email}, {"Password", password}});
  }
  static void ExpectPaused(const Reply& reply, const std::string& retryAfter) {
    EXPECT_EQ(reply.status, 429);
    EXPECT_EQ(reply.code(), 4029) << reply.body.dump();
    EXPECT_EQ(reply.retryAfter, retryAfter);
    EXPECT_TRUE(reply.body["errorDetails"].is_object() && !reply.body["errorDetails"].empty()) << reply.body.dump();
  }
  static constexpr const char* kRight = "right-password";
  int names = 0;
};

TEST_P(PasswordGuard, WrongPasswordsPauseThatAccountsSignInsUntilTheWindowEnds) {
  AddEmail("ann@example.org");
  AddEmail("bob@example.org");
  // The third failure is still answered as a plain wrong password; the pause shows from the next
  // attempt.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(SignIn("ann@example.org", "wrong").code(), 4020);
  clock->AdvanceSeconds(20);
  // Even the right password is refused, and the upper-case spelling counts as the same account. 20
  // of the 60 seconds have passed, so 40 remain.
  ExpectPaused(SignIn("ANN@example.org", kRight), "40");
  EXPECT_EQ(SignIn("bob@example.org", kRight).status, 200) << "another account is not paused";
  EXPECT_EQ(Post("/v1/auth/device", {{"AndroidDeviceId", "d"}, {"CreateAccount", true}}).status, 200);
  // 20 + 41 = 61 seconds, just past the window.
  clock->AdvanceSeconds(41);
  EXPECT_EQ(SignIn("ann@example.org", kRight).status, 200);
}

TEST_P(PasswordGuard, ManyFailuresFromOneAddressPauseItsPasswordSignIns) {
  AddEmail("ann@example.org");
  // Six different unknown addresses are used, so no single e-mail reaches the account limit of 3
  // and the pause can come only from the shared network address.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(SignIn("nobody" + std::to_string(i) + "@example.org", "wrong").code(), 1001);
  }
  ExpectPaused(SignIn("ann@example.org", kRight), "60");
  EXPECT_EQ(Post("/v1/auth/device", {{"AndroidDeviceId", "d"}, {"CreateAccount", true}}).status, 200)
      << "other routes are not paused";
  // No time passed since the failures, hence the "60" above; advancing by exactly 60 seconds is
  // already enough to end the pause.
  clock->AdvanceSeconds(60);
  EXPECT_EQ(SignIn("ann@example.org", kRight).status, 200);
}

PAIRLY_BOTH_BACKENDS(PasswordGuard);

}  // namespace
}  // namespace pairly_test
