// The frame loop: its fixed order, the behaviours' lifecycle, the main-thread queue and the
// back key.
#include <gmock/gmock.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Engine/EngineTestFixture.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/Text.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;

// Drives whole frames and checks what runs in them, in which order, and what a quit or a hold
// keeps from running. Probes on screens or managers write to a log or counters from their hooks,
// and this renderer does the same for drawing. Most tests first run frames to get past loading and
// Start, then act and compare the records. The engine is handed a plain pointer to the renderer,
// so a test that sets one must take it back before its local renderer goes.
class RecordingRenderer : public engine::Renderer {
 public:
  std::function<void()> onRender;
  void Render(const engine::World& world) override {
    (void)world;
    if (onRender) onRender();
  }
};

using FrameLoopTest = EngineTest;

TEST_F(FrameLoopTest, OneFrameRunsItsStepsInTheStatedOrder) {
  // Quarter-second frames and repeats, so that the repeat falls due exactly once per frame.
  constexpr double Frame = 0.25;
  // Keeps the warm-up frames out of the log, so that it holds exactly one frame.
  bool recording = false;
  auto record = [&](const std::string& what) {
    if (recording) log.push_back(what);
  };
  engine::Ref<engine::Element> late;
  engine::Ref<engine::Element> doomed;
  RegisterScreen("A", [&](engine::Element& root) {
    auto& screen = root.AddComponent<Probe>();
    screen.onStart = [&](Probe& self) {
      self.StartCoroutine(EveryStep([&] { record("task"); }));
      self.InvokeRepeating([&] { record("repeat"); }, 0, Frame);
    };
    screen.onUpdate = [&](Probe&) {
      record("update");
      // During warm-up the hook stops here; otherwise the screen would be replaced before the
      // recorded frame.
      if (!recording) return;
      // Both requests are made during the update, yet the log shows "destroy" and "awake B" after
      // "render": they are carried out at the end of the frame.
      doomed->Destroy();
      engine->LoadScene("B");
    };
    screen.onDestroy = [&](Probe&) { record("unload A"); };
    engine::Element& hidden = root.AddChild("late");
    // Hidden through the warm-up, so its Start is still due when the recorded frame shows it.
    hidden.SetActive(false);
    hidden.AddComponent<Probe>().onStart = [&](Probe&) { record("start"); };
    late = &hidden;
    engine::Element& goner = root.AddChild("doomed");
    goner.AddComponent<Probe>().onDestroy = [&](Probe&) { record("destroy"); };
    doomed = &goner;
  });
  RegisterScreen("B", [&](engine::Element& root) {
    root.AddComponent<Probe>().onAwake = [&](Probe&) { record("awake B"); };
  });
  RecordingRenderer renderer;
  renderer.onRender = [&] { record("render"); };
  engine->SetRenderer(&renderer);
  engine->LoadScene("A");
  // The first frame puts A in place, the second runs Start and so creates the task and the repeat,
  // and the third lets them settle.
  Frames(3, Frame);

  recording = true;
  engine->Post([&] { record("posted"); });
  engine->QueueInput([&] { record("input"); });
  late->SetActive(true);
  Frames(1, Frame);
  // The renderer is a local, while the fixture's engine lives on after the test body.
  engine->SetRenderer(nullptr);
  // The next screen wakes before the old one goes, so that one that cannot bind its layout can
  // be taken out again.
  EXPECT_THAT(log, ElementsAre("posted", "input", "start", "update", "task", "repeat", "render", "destroy",
                               "awake B", "unload A"));
}

enum class Hiding { Element, Parent, Disabled };

struct ShowCase {
  const char* name;
  Hiding hiding;
};

class StartTest : public FrameLoopTest, public ::testing::WithParamInterface<ShowCase> {
 protected:
  // Hides or shows the probe in the way the case names. In the Parent case the probe's own element
  // stays active, so only the state of its ancestor can hold it back.
  void SetShown(Probe& probe, bool shown) const {
    switch (GetParam().hiding) {
      case Hiding::Element:
        probe.element()->SetActive(shown);
        break;
      case Hiding::Parent:
        probe.element()->parent()->SetActive(shown);
        break;
      case Hiding::Disabled:
        probe.enabled = shown;
        break;
    }
  }
};

TEST_P(StartTest, StartRunsOnceBeforeTheFirstUpdateAndOnlyOnceShown) {
  Probe* probe = nullptr;
  RegisterScreen("A", [&](engine::Element& root) {
    probe = &root.AddChild("panel").AddChild("widget").AddComponent<Probe>();
    probe->onAwake = [&](Probe&) { log.push_back("awake"); };
    probe->onStart = [&](Probe&) { log.push_back("start"); };
    probe->onUpdate = [&](Probe&) { log.push_back("update"); };
    // Called while the screen is being built, before any frame could start the probe.
    SetShown(*probe, false);
  });
  ShowScreen("A");
  Frames(2);
  EXPECT_THAT(log, ElementsAre("awake"));  // Awake when created, even hidden

  SetShown(*probe, true);
  // Start and the first Update share a frame, so two frames give one start and two updates.
  Frames(2);
  EXPECT_THAT(log, ElementsAre("awake", "start", "update", "update"));

  SetShown(*probe, false);
  Frames(1);
  SetShown(*probe, true);
  // The hidden frame added nothing and this one adds a single update, the third, without a second
  // start.
  Frames(1);
  EXPECT_THAT(log, ElementsAre("awake", "start", "update", "update", "update"));
}

INSTANTIATE_TEST_SUITE_P(FrameLoop, StartTest,
                         ::testing::Values(ShowCase{"ElementHidden", Hiding::Element},
                                           ShowCase{"ParentHidden", Hiding::Parent},
                                           ShowCase{"Disabled", Hiding::Disabled}),
                         CaseName());

TEST_F(FrameLoopTest, AwakeMayAddComponentsToItsOwnElement) {
  Probe* extra = nullptr;
  int extraUpdates = 0;
  RegisterScreen("A", [&](engine::Element& root) {
    // The hook is set after AddComponent and still runs, because components of a screen being
    // built wake only when the screen is put in place.
    root.AddComponent<Probe>().onAwake = [&](Probe& self) {
      self.element()->AddComponent<engine::Text>().text = "added in Awake";
      extra = &self.element()->AddComponent<Probe>();
      extra->onUpdate = [&](Probe&) { ++extraUpdates; };
    };
    root.AddComponent<engine::Image>();  // a component after the one that adds
  });
  ShowScreen("A");
  ASSERT_NE(extra, nullptr);
  EXPECT_TRUE(extra->awoken());
  Frames(3);
  EXPECT_TRUE(extra->started());
  // The frame that loaded the screen gave no update; each of the three after it gives one, the
  // first of them right after Start.
  EXPECT_EQ(extraUpdates, 3);
  EXPECT_EQ(engine->world().Find("A")->GetComponent<engine::Text>()->text, "added in Awake");
}

TEST_F(FrameLoopTest, ABehaviourAddedToALiveElementWakesAtOnceAndStartsNextFrame) {
  RegisterScreen("A", nullptr);
  ShowScreen("A");
  // This element is already in the world, so Awake has run by the time AddComponent returns, and a
  // hook set afterwards would miss it.
  auto& probe = engine->world().Find("A")->AddChild("panel").AddComponent<Probe>();
  EXPECT_TRUE(probe.awoken());
  EXPECT_FALSE(probe.started());
  Frames(1);
  EXPECT_TRUE(probe.started());
}

TEST_F(FrameLoopTest, AFrameWaitsForOutsideWorkInsteadOfSpinning) {
  bool delivered = false;
  // Counted before the thread starts; counted inside the worker, the frame could run first and
  // find nothing to wait for.
  engine->BeginOutsideWork();
  std::thread worker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Posted before the work is reported as ended, so that the frame cannot stop waiting while the
    // queue is still empty.
    engine->Post([&] { delivered = true; });
    engine->EndOutsideWork();
  });
  Frames(1);
  // A std::thread must be joined before it is destroyed, or the program terminates.
  worker.join();
  EXPECT_TRUE(delivered);
  EXPECT_EQ(engine->outsideWork(), 0);
}

TEST_F(FrameLoopTest, TheBackKeyIsUpForOneFrame) {
  std::vector<bool> seen;
  AddManager("Manager").onUpdate = [&](Probe&) { seen.push_back(engine->backKeyUp()); };
  Frames(1);
  // Pressed between frames: the next frame sees the key up, and the one after it no longer does.
  engine->PressBackKey();
  Frames(2);
  EXPECT_THAT(seen, ElementsAre(false, true, false));
}

// The one place the game answers the key: told after the frame's taps and before any Update,
// so what a behaviour's Update sees does not depend on who woke first.
TEST_F(FrameLoopTest, TheBackKeyIsToldOnceAfterTheTapsAndBeforeAnyUpdate) {
  std::vector<std::string> seen;
  AddManager("Manager").onUpdate = [&](Probe&) { seen.push_back("update"); };
  engine->onBackKey.AddListener([&] { seen.push_back("back"); });
  Frames(1);
  seen.clear();
  engine->QueueInput([&] { seen.push_back("tap"); });
  engine->PressBackKey();
  Frames(2);
  EXPECT_THAT(seen, ElementsAre("tap", "back", "update", "update"));
}

TEST_F(FrameLoopTest, AQuitStopsTheFrameBeforeAnythingElseRuns) {
  // The managers answer nothing once a quit is asked for: a behaviour running after it in the
  // same frame would find them gone.
  std::vector<std::string> ran;
  Probe& manager = AddManager("Manager");
  manager.onUpdate = [&](Probe&) { ran.push_back("update"); };
  manager.StartCoroutine(EveryStep([&] { ran.push_back("task"); }));
  // The interval is shorter than a frame of 1/60 s, so the repeat falls due in every frame.
  manager.InvokeRepeating([&] { ran.push_back("repeat"); }, 0, 0.01);
  Frames(1);
  ran.clear();
  Frames(1);
  // Shows that an ordinary frame runs all three, without which the empty list below would prove
  // nothing. A superset is enough, since the repeat may fall due more than once in a frame.
  ASSERT_THAT(ran, ::testing::IsSupersetOf({"update", "task", "repeat"}));
  ran.clear();
  // Posted work comes first in a frame, so the quit is known before updates, tasks and repeats
  // have their turn.
  engine->Post([&] { engine->RequestQuit(); });
  Frames(1);
  EXPECT_THAT(ran, ::testing::IsEmpty());
}

TEST_F(FrameLoopTest, ApplicationNotificationsReachLiveBehaviours) {
  std::vector<bool> pauses;
  AddManager("Manager").onPause = [&](bool paused) { pauses.push_back(paused); };
  // The hook runs inside the call: no frame is run here, and the manager has not even started.
  engine->NotifyPause(true);
  engine->NotifyPause(false);
  EXPECT_THAT(pauses, ElementsAre(true, false));
  engine->NotifyQuit();
  EXPECT_TRUE(engine->quitRequested());
}

// A hold stops the game, not the window: held frames draw, and nothing else moves on until the
// hold ends. Holds add up, and are counted in engine time (frames of virtual time here).
TEST_F(FrameLoopTest, AHoldStopsTheGameButNotTheDrawing) {
  int steps = 0, updates = 0, repeats = 0, renders = 0;
  RegisterScreen("A", [&](engine::Element& root) {
    auto& screen = root.AddComponent<Probe>();
    screen.onStart = [&](Probe& self) {
      self.StartCoroutine(EveryStep([&] { ++steps; }));
      self.InvokeRepeating([&] { ++repeats; }, 0, 0.25);
    };
    screen.onUpdate = [&](Probe&) { ++updates; };
  });
  RegisterScreen("B", nullptr);
  RecordingRenderer renderer;
  renderer.onRender = [&] { ++renders; };
  engine->SetRenderer(&renderer);
  ShowScreen("A");
  Frames(2);

  engine->Hold(2);
  // The second hold extends the first, giving 2 + 2 = 4 seconds.
  engine->Hold(2);
  const int stepsBefore = steps, updatesBefore = updates, repeatsBefore = repeats, rendersBefore = renders;
  bool delivered = false;
  // The posted action and the scene change are both asked for during the hold, and both must wait
  // for its end.
  engine->Post([&] { delivered = true; });
  engine->LoadScene("B");
  // Every frame before the one that reaches the hold's end is held.
  const double end = engine->time() + 4;
  int heldFrames = 0;
  // Stops short of the frame that would reach the end; the 1e-9 absorbs rounding in the summed
  // frame times. At 60 frames a second that makes about 240 held frames. The limit of 1000 ends
  // the loop should time stand still.
  while (engine->time() + 1.0 / 60 + 1e-9 < end && heldFrames < 1000) {
    Frames(1);
    ++heldFrames;
  }
  EXPECT_NEAR(heldFrames, 4 * 60, 1);
  EXPECT_TRUE(engine->held());
  EXPECT_EQ(steps, stepsBefore);
  EXPECT_EQ(updates, updatesBefore);
  EXPECT_EQ(repeats, repeatsBefore);
  EXPECT_FALSE(delivered);
  EXPECT_EQ(engine->activeScene(), "A");
  EXPECT_EQ(renders, rendersBefore + heldFrames);
  // Kept and read again after the hold: the indicator is then switched off, not destroyed, and it
  // outlasts the change to B.
  engine::Element* busy = engine->world().Find("busyIndicator");
  ASSERT_NE(busy, nullptr);

  Frames(2);  // the frame that reaches the end (give or take a rounding), and one more
  EXPECT_FALSE(engine->held());
  EXPECT_TRUE(delivered);
  // Only the sum has to grow, because B soon replaces A and leaves it little time to run.
  EXPECT_GT(steps + updates, stepsBefore + updatesBefore);
  EXPECT_EQ(engine->activeScene(), "B");
  EXPECT_FALSE(busy->activeSelf());
  engine->SetRenderer(nullptr);
}

}  // namespace
}  // namespace enginetest
