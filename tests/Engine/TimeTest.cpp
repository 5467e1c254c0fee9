// Time on the headless engine: virtual, moved only by frames and blocking waits; timed waits in
// tasks, repeating calls, the date-time value and the shared random generator.
#include <gmock/gmock.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Core/Random.h"
#include "Engine/EngineTestFixture.h"
#include "Engine/Tasks/Task.h"
#include "Engine/Time/Time.h"

namespace enginetest {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::Task;
using engine::TimeSpan;

// Checks that time passes only when a test moves it, by running frames of a chosen length or by a
// blocking sleep. The small tasks set a flag once their wait is over; a test starts one on owner,
// runs frames and looks at the flag. Repeating calls are counted the same way, including those
// that fall due within one long frame. The date-time and random tests mostly work on plain values,
// and one of them switches the process's time zone while it runs.
Task WaitThenMark(double seconds, bool* done) {
  co_await engine::WaitSeconds{seconds};
  *done = true;
}

// The condition is taken by value so that the suspended task owns it; a reference could dangle by
// the time a frame checks it. done is a bare pointer and must outlive the task.
Task WaitUntilThenMark(std::function<bool()> condition, bool* done) {
  co_await engine::WaitUntil{std::move(condition)};
  *done = true;
}

// The mirror image of the task above: it goes on once the condition turns false.
Task WaitWhileThenMark(std::function<bool()> condition, bool* done) {
  co_await engine::WaitWhile{std::move(condition)};
  *done = true;
}

class TimeTest : public EngineTest {
 protected:
  // Created after the base fixture is constructed, so the engine is there to take it. The tasks
  // and most of the repeats below run on this object.
  Probe& owner = AddManager("Owner");
  bool done = false;
};

TEST_F(TimeTest, WaitSecondsEndsOnceItsTimeHasPassedInFrames) {
  owner.StartCoroutine(WaitThenMark(2, &done));
  // Seven quarters make 1.75 seconds, just short of the wait, and the eighth reaches 2. A quarter
  // is exact in binary, so the sum carries no rounding error.
  Frames(7, 0.25);
  EXPECT_FALSE(done);
  Frames(1, 0.25);
  EXPECT_TRUE(done);
  EXPECT_DOUBLE_EQ(engine->time(), 2.0);
}

TEST_F(TimeTest, AnHourOfWaitingIsOneFrameOfVirtualTime) {
  const DateTime before = engine::Time::UtcNow();
  owner.StartCoroutine(WaitThenMark(3600, &done));
  // One frame may be as long as the wait itself, and the wait ends within that frame. The calendar
  // clock moves by the same 3600 seconds.
  Frames(1, 3600);
  EXPECT_TRUE(done);
  EXPECT_EQ((engine::Time::UtcNow() - before).TotalSeconds(), 3600);
}

TEST_F(TimeTest, ABlockingSleepMovesVirtualTime) {
  owner.StartCoroutine(WaitThenMark(2, &done));
  const DateTime before = engine::Time::UtcNow();
  const double elapsedBefore = engine->time();
  // Sleep moves the elapsed time and the calendar clock together, without a frame being run by the
  // test.
  engine::Time::Sleep(2);
  EXPECT_DOUBLE_EQ(engine->time() - elapsedBefore, 2.0);
  EXPECT_EQ((engine::Time::UtcNow() - before).TotalSeconds(), 2);
  // The two seconds have already passed; this tiny frame only gives the task a chance to notice.
  Frames(1, 0.001);
  EXPECT_TRUE(done);
}

TEST_F(TimeTest, ConditionWaitsAreCheckedOncePerFrame) {
  bool flag = false;
  bool untilDone = false;
  bool whileDone = false;
  int checks = 0;
  owner.StartCoroutine(WaitUntilThenMark(
      [&] {
        ++checks;
        return flag;
      },
      &untilDone));
  owner.StartCoroutine(WaitWhileThenMark([&] { return !flag; }, &whileDone));
  Frames(3);
  // Counted from before the start, so a check made when the coroutine starts, on top of one per
  // frame, would give four.
  EXPECT_EQ(checks, 3);
  EXPECT_FALSE(untilDone);
  EXPECT_FALSE(whileDone);
  // Changed between frames, so both tasks notice it in the next one: one waits for the flag to be
  // set, the other for its opposite to stop holding.
  flag = true;
  Frames(1);
  EXPECT_TRUE(untilDone);
  EXPECT_TRUE(whileDone);
}

struct RepeatCase {
  const char* name;
  std::vector<double> frames;  // the frames' lengths
  // The total expected after all the frames, not the count per frame.
  int calls;
};

class RepeatTest : public TimeTest, public ::testing::WithParamInterface<RepeatCase> {};

// A one-second repeat first due after one second: a long frame catches up on every call it covered.
TEST_P(RepeatTest, CallsOncePerIntervalOfEngineTime) {
  int calls = 0;
  owner.InvokeRepeating([&] { ++calls; }, 1, 1);
  for (double seconds : GetParam().frames) engine->RunFrame(seconds);
  EXPECT_EQ(calls, GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(Time, RepeatTest,
                         ::testing::Values(RepeatCase{"BeforeTheDelay", {0.5, 0.25}, 0},
                                           RepeatCase{"AtTheDelay", {0.5, 0.5}, 1},
                                           RepeatCase{"SteadyFrames", {0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, 3},
                                           RepeatCase{"OneLongFrame", {10.5}, 10},
                                           RepeatCase{"LongFrameAfterShortOnes", {1, 0.5, 9}, 10}),
                         CaseName());

TEST_F(TimeTest, ARepeatMayCancelItself) {
  int calls = 0;
  owner.InvokeRepeating(
      [&] {
        // The single frame covers ten seconds, so more calls are already due when the second one
        // cancels. Cancelling has to take hold in the middle of that catching up.
        if (++calls == 2) owner.CancelInvoke();
      },
      0, 1);
  Frames(1, 10);
  EXPECT_EQ(calls, 2);
}

TEST_F(TimeTest, RepeatsEndWithTheirBehaviour) {
  int calls = 0;
  RegisterScreen("A", [&](engine::Element& root) {
    root.AddComponent<Probe>().onStart = [&](Probe& self) { self.InvokeRepeating([&] { ++calls; }, 0, 1); };
  });
  RegisterScreen("B", nullptr);
  ShowScreen("A");
  Frames(1, 1);
  const int before = calls;
  engine->LoadScene("B");
  Frames(1, 1);
  Frames(5, 1);
  // The old screen still gets one call after LoadScene, and the five frames that follow add none,
  // so the repeat is gone with its Probe.
  EXPECT_EQ(calls, before + 1);
}

TEST_F(TimeTest, VirtualClockStartsAtTheGivenInstant) {
  const DateTime now = engine::Time::UtcNow();
  EXPECT_EQ(now.Kind(), DateTimeKind::Utc);
  // The fixture's clock starts at a fixed instant, not at the machine's time, so dates in tests
  // come out the same on every run.
  EXPECT_EQ(now, DateTime::FromCivil(2024, 5, 1, 12, 0, 0, 0, DateTimeKind::Utc));
  Frames(4, 0.25);
  EXPECT_EQ(engine::Time::UtcNow() - now, TimeSpan::FromSeconds(1));
}

// Sets the machine's time zone for one test.
class TimeZone {
 public:
  // Copies the old value before setting the new one, because the pointer from getenv may not
  // survive the change. tzset makes the C library read the variable again.
  explicit TimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) m_old = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  // A copy would put the old zone back when it went away, while the original was still in use.
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;
  // A variable that wasn't set is removed, not set to an empty string, so later tests in the same
  // process find the environment as it was.
  ~TimeZone() {
    if (m_old) {
      ::setenv("TZ", m_old->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  std::optional<std::string> m_old;
};

struct CivilCase {
  int year, month, day, hour, minute, second;
};

class DateTimeCivilTest : public ::testing::TestWithParam<CivilCase> {};

TEST_P(DateTimeCivilTest, ReadsBackTheCivilFieldsItWasMadeFrom) {
  const auto c = GetParam();
  // The 1234 ticks must come back apart from the seconds. That is hardest before 1970, where a
  // count from the Unix epoch is negative and rounding towards zero would give the wrong second.
  const DateTime date = DateTime::FromCivil(c.year, c.month, c.day, c.hour, c.minute, c.second, 1234, DateTimeKind::Utc);
  EXPECT_EQ(date.Year(), c.year);
  EXPECT_EQ(date.Month(), c.month);
  EXPECT_EQ(date.Day(), c.day);
  EXPECT_EQ(date.Hour(), c.hour);
  EXPECT_EQ(date.Minute(), c.minute);
  EXPECT_EQ(date.Second(), c.second);
  EXPECT_EQ(date.SubSecondTicks(), 1234);
}

// Covers both sides of the Unix epoch, a leap day, the day after February in a century year that
// is a leap year, and the first and last years of four digits or fewer.
INSTANTIATE_TEST_SUITE_P(Time, DateTimeCivilTest,
                         ::testing::Values(CivilCase{1970, 1, 1, 0, 0, 0}, CivilCase{1969, 12, 31, 23, 59, 59},
                                           CivilCase{2024, 2, 29, 12, 30, 15}, CivilCase{2000, 3, 1, 0, 0, 1},
                                           CivilCase{1, 1, 1, 0, 0, 0}, CivilCase{9999, 12, 31, 23, 59, 59}));

TEST(DateTimeTest, UnixTicksCountFromTheUnixEpoch) {
  EXPECT_EQ(DateTime::FromUnixTicks(0), DateTime::FromCivil(1970, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc));
  EXPECT_EQ(DateTime::FromUnixTicks(0).Ticks(), DateTime::UnixEpochTicks);
}

TEST(DateTimeTest, LocalAndUniversalReadingsDifferByTheMachinesOffset) {
  // In a TZ value the sign is the reverse of the usual one: minus means east. The object has to
  // exist before the conversion below and stay until the last reading.
  const TimeZone zone("XYZ-05:30");  // five and a half hours east of UTC, no daylight saving
  const DateTime utc = DateTime::FromCivil(2024, 5, 1, 22, 0, 0, 0, DateTimeKind::Utc);
  const DateTime local = utc.ToLocalTime();
  EXPECT_EQ(local.Kind(), DateTimeKind::Local);
  // 22:00 plus 5:30 is 27:30, which is 03:30 on the next day.
  EXPECT_EQ(local.Day(), 2);
  EXPECT_EQ(local.Hour(), 3);
  EXPECT_EQ(local.Minute(), 30);
  EXPECT_EQ(local.LocalOffset(), TimeSpan::FromSeconds(5.5 * 3600));
  EXPECT_EQ(local.ToUniversalTime().Ticks(), utc.Ticks());
  EXPECT_EQ(local.UtcTicks(), utc.Ticks());
  // Converting a value that is already universal must not apply the offset a second time.
  EXPECT_EQ(utc.ToUniversalTime().Ticks(), utc.Ticks());
}

TEST(RandomTest, TheSameSeedDealsTheSameSequence) {
  engine::Random first(7);
  engine::Random second(7);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(first.Range(0, 1000), second.Range(0, 1000));
  // Seeding again restarts the sequence even after numbers have been drawn, and the float version
  // of Range follows the seed too.
  first.Seed(9);
  second.Seed(9);
  EXPECT_EQ(first.Range(0.0f, 1.0f), second.Range(0.0f, 1.0f));
}

TEST(RandomTest, RangesStayWithinTheirBounds) {
  engine::Random random(1);
  for (int i = 0; i < 200; ++i) {
    const int whole = random.Range(3, 6);
    EXPECT_GE(whole, 3);
    // The upper bound is left out for whole numbers but allowed for floats, as the check on real
    // shows.
    EXPECT_LT(whole, 6);
    const float real = random.Range(-1.0f, 1.0f);
    EXPECT_GE(real, -1.0f);
    EXPECT_LE(real, 1.0f);
  }
  // An empty range or a reversed one gives back its first argument.
  EXPECT_EQ(random.Range(4, 4), 4);
  EXPECT_EQ(random.Range(5, 2), 5);
}

TEST_F(TimeTest, TheSharedGeneratorIsTheEnginesSeededOne) {
  // 42 must match the seed the fixture's engine starts with. Both generators make their first draw
  // here, so an earlier draw from the shared one would break the match. The wide range makes a
  // chance match unlikely.
  engine::Random expected(42);
  EXPECT_EQ(engine::Random::Shared().Range(0, 1 << 30), expected.Range(0, 1 << 30));
}

}  // namespace
}  // namespace enginetest
