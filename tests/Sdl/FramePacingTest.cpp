// The window draws only what changed: a still screen is presented once and then not again until
// the player does something or the picture changes; what moves keeps being presented; and the
// loop's sleep between frames never passes what the game has due (virtual time: the loop's
// frames are stepped by hand and its planned sleep is read).
#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

#include "Engine/Sdl/FramePacer.h"
#include "Engine/Tasks/Task.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Image.h"
#include "Sdl/SdlFixture.h"

namespace {

using engine::Color;
using engine::sdl::FramePacer;

// Runs what a test gives it as a task of its own, or every `interval` seconds.
class Timers : public engine::Behaviour {
 public:
  void After(double seconds, std::function<void()> then) { StartCoroutine(Wait(seconds, std::move(then))); }
  void Until(std::function<bool()> condition) { StartCoroutine(WaitFor(std::move(condition))); }

 private:
  // The wait is a task of its own, awaited, as the game's sequences nest theirs.
  static engine::Task Wait(double seconds, std::function<void()> then) {
    co_await Sleep(seconds);
    then();
  }
  static engine::Task Sleep(double seconds) { co_await engine::WaitSeconds{seconds}; }
  // A task awaited by another: its wait is the awaiting task's.
  static engine::Task WaitFor(std::function<bool()> condition) { co_await Inner(std::move(condition)); }
  static engine::Task Inner(std::function<bool()> condition) { co_await engine::WaitUntil{std::move(condition)}; }
};

class FramePacing : public sdltest::SdlFixture {
 protected:
  void SetUp() override {
    SdlFixture::SetUp();
    StartEngine();
    root = &AddRoot("Screen");
    panel = &root->AddChild("panel");
    panel->size = {200, 200};
    panel->AddComponent<engine::Image>().color = Color{200, 30, 40, 255};
    timers = &root->AddComponent<Timers>();
  }
  std::uint64_t Presented() const { return renderer->presentCount(); }
  // Frames until the screen has been still long enough for the loop to stop keeping the frame rate.
  void Settle() { Frames(static_cast<int>(std::ceil(FramePacer::SettleSeconds * 60)) + 2); }

  engine::Element* root = nullptr;
  engine::Element* panel = nullptr;
  Timers* timers = nullptr;
};

TEST_F(FramePacing, AStillScreenIsPresentedOnceThenOnlyWhenSomethingChanges) {
  Frames(1);
  const auto first = Presented();
  EXPECT_EQ(first, 1u);
  Frames(30);
  EXPECT_EQ(Presented(), first) << "a still screen was drawn again";

  panel->GetComponent<engine::Image>()->color = Color{20, 200, 40, 255};
  Frames(1);
  EXPECT_EQ(Presented(), first + 1);
  Frames(10);
  EXPECT_EQ(Presented(), first + 1);

  // A press shows the button sunk: input that changes the look is drawn.
  panel->AddComponent<engine::Button>();
  panel->GetComponent<engine::Image>()->cornerRadius = 20;
  Frames(1);
  const auto beforePress = Presented();
  Mouse(SDL_MOUSEBUTTONDOWN, Centre(*panel));
  Frames(1);
  EXPECT_EQ(Presented(), beforePress + 1);

  // The window's pixels may be gone once it is exposed: drawn again though nothing changed.
  Frames(5);
  const auto beforeExpose = Presented();
  WindowEvent(SDL_WINDOWEVENT_EXPOSED);
  Frames(1);
  EXPECT_EQ(Presented(), beforeExpose + 1);
}

TEST_F(FramePacing, ATurningCardIsPresentedEveryFrameUntilItLiesFlat) {
  auto& image = *panel->GetComponent<engine::Image>();
  image.path = "back_cards/back_card";
  image.color = Color{};
  panel->AddComponent<engine::Button>();
  Frames(1);
  Settle();
  image.path = "cards/animal1";
  // The turn's first frame still shows the card flat, but the turn has begun.
  Frames(1);
  EXPECT_LE(loop->PlannedWait(), FramePacer::FrameSeconds + 1e-9) << "a turn that has begun waits no longer than a frame";
  const auto before = Presented();
  Frames(6);
  EXPECT_EQ(Presented(), before + 6);
  EXPECT_LE(loop->PlannedWait(), FramePacer::FrameSeconds + 1e-9) << "a moving picture waits no longer than a frame";
  Frames(30);
  const auto flat = Presented();
  Frames(10);
  EXPECT_EQ(Presented(), flat);
}

TEST_F(FramePacing, TheLoopSleepsOnAStillScreenButNeverPastWhatIsDue) {
  Frames(1);
  Settle();
  // Nothing due: a short idle step bounds the sleep (Update has no due time).
  EXPECT_NEAR(loop->PlannedWait(), FramePacer::IdleSeconds, 1e-9);

  // Cards that did not match turn back after 0.4 s.
  bool turnedBack = false;
  const double due = engine->time() + 0.4;
  timers->After(0.4, [&] { turnedBack = true; });
  Frames(1);
  int frames = 0;
  for (; frames < 100 && !turnedBack; ++frames) {
    const double wait = loop->PlannedWait();
    EXPECT_LE(engine->time() + wait, due + 1e-9) << "the loop would sleep past the turn-back";
    loop->Step(std::max(wait, 1e-9));
  }
  EXPECT_TRUE(turnedBack);
  EXPECT_LE(frames, 3) << "a still screen waiting on a timer sleeps until it is due";
  EXPECT_NEAR(engine->time(), due, 1e-6) << "the turn-back ran at its time, not a frame early or late";

  // A repeating call (the server clock's one-second tick) is due at its time too.
  Settle();
  int ticks = 0;
  root->GetComponent<Timers>()->InvokeRepeating([&] { ++ticks; }, 0.1, 1);
  Frames(1);
  EXPECT_LE(loop->PlannedWait(), 0.1 + 1e-9);
}

TEST_F(FramePacing, ConditionsPostsAndRepliesInFlightAreCheckedAtTheFrameRate) {
  Frames(1);
  Settle();
  bool ready = false;
  timers->Until([&] { return ready; });
  Frames(1);
  EXPECT_LE(loop->PlannedWait(), FramePacer::FrameSeconds + 1e-9) << "a condition is checked every frame";
  ready = true;
  Frames(2);
  Settle();
  EXPECT_NEAR(loop->PlannedWait(), FramePacer::IdleSeconds, 1e-9);

  // A reply posted from another thread wakes the loop from its sleep, and is due at once.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  bool delivered = false;
  std::thread([&] { engine->Post([&] { delivered = true; }); }).join();
  EXPECT_EQ(engine->WakeAt(), -std::numeric_limits<double>::infinity());
  SDL_Event wake;
  EXPECT_EQ(SDL_WaitEventTimeout(&wake, 0), 1) << "the post left nothing in the window's queue to wake on";
  Frames(1);
  EXPECT_TRUE(delivered);

  // While a request is out, its reply is looked for every frame.
  Settle();
  engine->BeginOutsideWork();
  engine->Post([] {});  // a first reply is in: the frame on virtual time does not wait for one
  Frames(1);
  EXPECT_LE(loop->PlannedWait(), FramePacer::FrameSeconds + 1e-9);
  engine->EndOutsideWork();
}

}  // namespace
