// Step-wise tasks: who owns them, how they stop, awaiting one task from another, and failures.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/EngineTestFixture.h"
#include "Engine/Tasks/Task.h"

namespace enginetest {
namespace {

using engine::NextFrame;
using engine::Task;
using engine::TaskHandle;
using engine::WaitSeconds;

// One step per frame, forever; `alive` lives exactly as long as the task's frame.
Task CountSteps(int* steps, std::shared_ptr<int> alive) {
  (void)alive;
  for (;;) {
    // The step is counted before the wait, so the first one already counts while StartCoroutine
    // runs. After n frames the total is n + 1.
    ++*steps;
    co_await NextFrame();
  }
}

// Records each step's number and runs `atStep` inside that step, before waiting again.
Task NumberedSteps(std::vector<int>* steps, std::function<void(int)> atStep, std::shared_ptr<int> alive) {
  (void)alive;
  for (int i = 0;; ++i) {
    // The number is stored before `atStep` runs, so a callback at step 2 finds three entries. The
    // stop tests use that size to recognise the moment.
    steps->push_back(i);
    if (atStep) atStep(i);
    co_await NextFrame();
  }
}

Task Child(std::vector<std::string>* log, double seconds, std::shared_ptr<int> alive) {
  (void)alive;
  log->push_back("child begins");
  // With 0 seconds the wait is skipped, and the child runs from beginning to end without ever
  // giving up control.
  if (seconds > 0) co_await WaitSeconds{seconds};
  log->push_back("child ends");
}

Task Parent(std::vector<std::string>* log, double childSeconds, std::shared_ptr<int> childAlive) {
  log->push_back("parent begins");
  // The child is a temporary of this expression and so lives in the parent's frame while it is
  // awaited. Destroying the parent's frame destroys the child's with it.
  co_await Child(log, childSeconds, std::move(childAlive));
  log->push_back("parent goes on");
}

Task ThrowsAfter(int frames, std::string message) {
  // With 0 frames the loop does not wait, and the exception is thrown in the very first step. The
  // message is taken by value, so the task keeps its own copy across frames.
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  throw std::runtime_error(message);
}

Task AwaitsFailingChild(std::vector<std::string>* log) {
  co_await ThrowsAfter(1, "child failed");
  log->push_back("parent goes on");
}

Task CatchesChildFailure(std::string* caught) {
  try {
    // The child fails in a later frame, after this function has been suspended. The exception
    // still has to come out at this await, inside the try block.
    co_await ThrowsAfter(1, "child failed");
  } catch (const std::runtime_error& error) {
    *caught = error.what();
  }
}

class TaskLifetime : public EngineTest {
 protected:
  TaskLifetime() {
    // Screen "A" starts a counting task when it first shows.
    RegisterScreen("A", [this](engine::Element& root) {
      root.AddComponent<Probe>().onStart = [this](Probe& probe) {
        auto alive = std::make_shared<int>();
        screenTaskAlive = alive;
        // The pointer is moved into the task, which leaves the task's frame as its only owner. The
        // weak pointer kept above therefore expires exactly when that frame is freed.
        probe.StartCoroutine(CountSteps(&screenSteps, std::move(alive)));
      };
    });
    RegisterScreen("B", nullptr);
  }

  int screenSteps = 0;
  std::weak_ptr<int> screenTaskAlive;
};

TEST_F(TaskLifetime, ScreenTaskEndsWhenTheScreenIsUnloaded) {
  ShowScreen("A");
  Frames(3);
  // The task begins in the Start of the first frame and takes one step per frame: three frames,
  // three steps.
  ASSERT_EQ(screenSteps, 3);
  ASSERT_FALSE(screenTaskAlive.expired());

  engine->LoadScene("B");
  Frames(1);  // the task still steps in this frame; the screen goes at its end
  EXPECT_EQ(screenSteps, 4);
  EXPECT_TRUE(screenTaskAlive.expired());
  Frames(5);
  EXPECT_EQ(screenSteps, 4);
}

TEST_F(TaskLifetime, ManagerTaskSurvivesScreenChanges) {
  Probe& manager = AddManager("Manager");
  ShowScreen("A");
  int managerSteps = 0;
  auto alive = std::make_shared<int>();
  std::weak_ptr<int> managerTaskAlive = alive;
  const TaskHandle handle = manager.StartCoroutine(CountSteps(&managerSteps, std::move(alive)));
  EXPECT_EQ(managerSteps, 1);  // the first step runs at once

  engine->LoadScene("B");
  Frames(3);
  engine->LoadScene("A");
  Frames(3);
  // One step at the start and one in each of the six frames gives 7, so neither change of screen
  // cost the task a step.
  EXPECT_EQ(managerSteps, 7);
  EXPECT_TRUE(manager.IsRunning(handle));
  EXPECT_FALSE(managerTaskAlive.expired());
}

enum class StopFrom { Outside, ItsOwnStep, AnotherTasksStep, OwnersUpdate };

struct StopCase {
  const char* name;
  StopFrom from;
};

class StopCoroutineTest : public EngineTest, public ::testing::WithParamInterface<StopCase> {};

// However a task is stopped after its step 2, nothing after that step runs, its frame is freed
// by the end of the frame, and the owner's other tasks go on.
TEST_P(StopCoroutineTest, EndsTheTaskAndOnlyIt) {
  Probe& owner = AddManager("Owner");
  const StopFrom from = GetParam().from;
  std::vector<int> steps;
  TaskHandle target;
  // The handle is captured by reference because it is assigned only after StartCoroutine returns,
  // and the first step has already run by then. No case stops the task that early.
  auto stop = [&] { owner.StopCoroutine(target); };

  auto alive = std::make_shared<int>();
  std::weak_ptr<int> targetAlive = alive;
  auto atStep = [&, from](int step) {
    // Here the task asks for its own end while it is running. Its frame cannot be freed until the
    // step has returned control.
    if (from == StopFrom::ItsOwnStep && step == 2) stop();
  };
  target = owner.StartCoroutine(NumberedSteps(&steps, atStep, std::move(alive)));

  int otherSteps = 0;
  owner.StartCoroutine(CountSteps(&otherSteps, nullptr));
  std::vector<int> stopperSteps;
  owner.StartCoroutine(NumberedSteps(
      &stopperSteps,
      [&, from](int) {
        // The target was started first and steps first, so in the second frame this step already
        // finds three entries. Asking IsRunning keeps it from stopping the same task again in
        // later frames.
        if (from == StopFrom::AnotherTasksStep && steps.size() == 3 && owner.IsRunning(target)) stop();
      },
      nullptr));
  owner.onUpdate = [&, from](Probe&) {
    // Update runs before the tasks step: stop in the frame after step 2.
    if (from == StopFrom::OwnersUpdate && steps.size() == 3) stop();
  };

  Frames(2);
  if (from == StopFrom::Outside) stop();
  // All four cases agree at this point: step 0 ran at the start and steps 1 and 2 in the two
  // frames. "OwnersUpdate" has not stopped the task yet and does so in the next frame, before step
  // 3.
  EXPECT_EQ(steps.size(), 3u);
  Frames(1);
  EXPECT_TRUE(targetAlive.expired());
  EXPECT_FALSE(owner.IsRunning(target));
  Frames(4);
  EXPECT_EQ(steps, (std::vector<int>{0, 1, 2}));
  // The neighbouring task missed nothing: one step at the start, then 2 + 1 + 4 frames, makes 8.
  EXPECT_EQ(otherSteps, 8);
}

INSTANTIATE_TEST_SUITE_P(Tasks, StopCoroutineTest,
                         ::testing::Values(StopCase{"Outside", StopFrom::Outside},
                                           StopCase{"ItsOwnStep", StopFrom::ItsOwnStep},
                                           StopCase{"AnotherTasksStep", StopFrom::AnotherTasksStep},
                                           StopCase{"OwnersUpdate", StopFrom::OwnersUpdate}),
                         CaseName());

class TaskTest : public EngineTest {
 protected:
  // The initializer runs after the base fixture is constructed, so the engine already exists when
  // the manager is added.
  Probe& owner = AddManager("Owner");
};

TEST_F(TaskTest, StopAllCoroutinesEndsEveryTaskOfItsBehaviourOnly) {
  Probe& neighbour = AddManager("Neighbour");
  int first = 0;
  int second = 0;
  int neighbours = 0;
  auto alive = std::make_shared<int>();
  std::weak_ptr<int> watch = alive;
  owner.StartCoroutine(CountSteps(&first, std::move(alive)));
  owner.StartCoroutine(CountSteps(&second, nullptr));
  neighbour.StartCoroutine(CountSteps(&neighbours, nullptr));

  owner.StopAllCoroutines();
  Frames(3);
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  // The other behaviour's task goes on: one step at the start and three frames make 4, while both
  // tasks of `owner` stay at 1.
  EXPECT_EQ(neighbours, 4);
}

TEST_F(TaskTest, AwaitingATaskRunsItToItsEndBeforeGoingOn) {
  const TaskHandle handle = owner.StartCoroutine(Parent(&log, 1.0, nullptr));
  EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins"}));
  // Three frames of 0.25 seconds make 0.75, short of the one second awaited, so neither task may
  // go on yet.
  Frames(3, 0.25);
  EXPECT_EQ(log.size(), 2u);
  Frames(1, 0.25);  // one second has passed: the child ends and the parent goes on in the same frame
  EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent goes on"}));
  EXPECT_FALSE(owner.IsRunning(handle));
}

TEST_F(TaskTest, AwaitingATaskThatDoesNotWaitGoesOnAtOnce) {
  const TaskHandle handle = owner.StartCoroutine(Parent(&log, 0, nullptr));
  EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent goes on"}));
  // Both tasks ended inside StartCoroutine. The handle it returned is then for a task that is
  // already over, and asking about it must still work.
  EXPECT_FALSE(owner.IsRunning(handle));
}

TEST_F(TaskTest, StoppingTheAwaitingTaskEndsTheAwaitedOne) {
  auto alive = std::make_shared<int>();
  std::weak_ptr<int> childAlive = alive;
  const TaskHandle handle = owner.StartCoroutine(Parent(&log, 10, std::move(alive)));
  Frames(2);
  owner.StopCoroutine(handle);
  // No frame runs between the stop and this check: when a task is stopped from outside a step, its
  // frame and that of the awaited child are freed at once.
  EXPECT_TRUE(childAlive.expired());
  // A frame of 20 seconds is longer than the child's wait of 10, so a child that was still alive
  // would write "child ends" here.
  Frames(1, 20);
  EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins"}));
}

TEST_F(TaskTest, ExceptionInATaskSurfacesFromTheFrame) {
  owner.StartCoroutine(ThrowsAfter(1, "task failed"));
  EXPECT_EQ(FrameFailure(), "task failed");
  EXPECT_EQ(FrameFailure(), "");  // the failed task is over
}

TEST_F(TaskTest, ExceptionInTheFirstStepSurfacesFromStartCoroutine) {
  // The first step runs inside StartCoroutine, so its exception reaches the caller there. The next
  // frame must not raise it a second time.
  EXPECT_THROW(owner.StartCoroutine(ThrowsAfter(0, "task failed")), std::runtime_error);
  EXPECT_EQ(FrameFailure(), "");
}

TEST_F(TaskTest, TasksCanStillBeStoppedAfterATaskFailed) {
  int steps = 0;
  auto alive = std::make_shared<int>();
  std::weak_ptr<int> watch = alive;
  const TaskHandle counter = owner.StartCoroutine(CountSteps(&steps, std::move(alive)));
  owner.StartCoroutine(ThrowsAfter(1, "task failed"));
  ASSERT_EQ(FrameFailure(), "task failed");

  owner.StopCoroutine(counter);
  // The task is freed right at the stop, as it is after an ordinary frame. The exception that cut
  // the last frame short must not delay this.
  EXPECT_TRUE(watch.expired());
  const int stepsWhenStopped = steps;
  Frames(2);
  EXPECT_EQ(steps, stepsWhenStopped);
}

TEST_F(TaskTest, FailureOfAnAwaitedTaskCanBeCaughtAtTheAwait) {
  std::string caught;
  owner.StartCoroutine(CatchesChildFailure(&caught));
  // The task handled the failure itself, so nothing may reach the frame.
  EXPECT_EQ(FrameFailure(), "");
  EXPECT_EQ(caught, "child failed");
}

TEST_F(TaskTest, UncaughtFailureOfAnAwaitedTaskEndsTheAwaitingTaskToo) {
  const TaskHandle handle = owner.StartCoroutine(AwaitsFailingChild(&log));
  // The exception passes from the child through the parent, which does not catch it, and out of
  // the frame. The second, quiet frame shows that both tasks are over.
  EXPECT_EQ(FrameFailure(), "child failed");
  EXPECT_EQ(FrameFailure(), "");
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(owner.IsRunning(handle));
}

}  // namespace
}  // namespace enginetest
