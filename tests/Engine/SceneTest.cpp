// Screens: replacing the current one, loading in the background, elements that survive screen
// changes, and screens that cannot be loaded (no such name, a broken layout, a layout whose
// behaviour misses its fields), which leave the current one as it was.
#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Engine/EngineTestFixture.h"
#include "Engine/Layout/BehaviourRegistry.h"
#include "Engine/Layout/FieldBinder.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Text.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

// The listener on onError collects what the engine reports, and `log` holds the order in which
// screens live and end. A refused screen should add to the first and leave the second empty.
class SceneTest : public EngineTest {
 protected:
  SceneTest() {
    engine->onError.AddListener([this](const std::string& line) { errors.push_back(line); });
  }
  // A screen that counts its frames and its end, to show it goes on as before.
  void RegisterCountingScreen(const std::string& name) {
    // The name is captured by value, since the function may build the screen after this call has
    // returned. `updates` is one counter for all screens registered this way.
    RegisterScreen(name, [this, name](engine::Element& root) {
      auto& probe = root.AddComponent<Probe>();
      probe.onUpdate = [this](Probe&) { ++updates; };
      probe.onDestroy = [this, name](Probe&) { log.push_back("destroy " + name); };
    });
  }
  std::vector<std::string> errors;
  int updates = 0;
};

// The request is made from inside an Update, and a task on the same screen notes what it sees in
// each frame. That shows the state within a frame, which checks made after Frames() cannot.
TEST_F(SceneTest, LoadSceneAsyncIsDoneInALaterFrameAndTheScreenChangesAtItsEnd) {
  std::shared_ptr<const engine::AsyncLoad> load;
  bool request = false;
  std::vector<std::pair<bool, std::string>> seenByTask;  // the task steps after every Update
  RegisterScreen("A", [&](engine::Element& root) {
    auto& probe = root.AddComponent<Probe>();
    probe.onUpdate = [&](Probe&) {
      // Testing `!load` keeps this to one request, although Update runs in each frame.
      if (request && !load) load = engine->LoadSceneAsync("B");
    };
    probe.onStart = [&](Probe& self) {
      self.StartCoroutine(EveryStep([&] {
        if (load) seenByTask.emplace_back(load->isDone, engine->activeScene());
      }));
    };
  });
  RegisterScreen("B", nullptr);
  ShowScreen("A");
  Frames(1);

  // The screen has run one frame, so its task is already stepping. In the next frame Update asks
  // for B and the task sees {false, "A"}. In the one after, it sees {true, "A"}, and B takes over
  // when that frame ends.
  request = true;
  Frames(1);
  ASSERT_TRUE(load);
  EXPECT_FALSE(load->isDone);
  EXPECT_EQ(engine->activeScene(), "A");
  Frames(1);
  EXPECT_TRUE(load->isDone);
  // Done during the frame while the old screen still ran; replaced at the frame's end.
  EXPECT_THAT(seenByTask, ElementsAre(std::pair(false, std::string("A")), std::pair(true, std::string("A"))));
  EXPECT_EQ(engine->activeScene(), "B");
  EXPECT_NE(engine->world().Find("B"), nullptr);
  EXPECT_EQ(engine->world().Find("A"), nullptr);
}

TEST_F(SceneTest, LoadSceneReplacesTheScreenAtTheEndOfTheFrame) {
  // A Ref turns empty when its element is destroyed, so it can still be tested after the screen
  // has gone, where a plain pointer would dangle.
  engine::Ref<engine::Element> oldPanel;
  RegisterScreen("A", [&](engine::Element& root) {
    auto& probe = root.AddComponent<Probe>();
    probe.onUpdate = [&](Probe&) {
      // The log line comes after the call on purpose: LoadScene returns to the old screen's code,
      // which finishes its Update before it is replaced.
      engine->LoadScene("B");
      log.push_back("update A");
    };
    probe.onDestroy = [&](Probe&) { log.push_back("destroy A"); };
    engine::Element& panel = root.AddChild("panel");
    panel.AddComponent<Probe>().onDestroy = [&](Probe&) { log.push_back("destroy A/panel"); };
    oldPanel = &panel;
  });
  RegisterScreen("B", [&](engine::Element& root) {
    auto& probe = root.AddComponent<Probe>();
    probe.onAwake = [&](Probe&) { log.push_back("awake B"); };
    probe.onStart = [&](Probe&) { log.push_back("start B"); };
  });
  // The manager outlives the screen change, so its task can go on reporting which screen is
  // active.
  Probe& manager = AddManager("Manager");
  ShowScreen("A");
  manager.StartCoroutine(EveryStep([&] {
    // StartCoroutine runs the first step at once, when nothing has been logged yet. The test for
    // an empty log keeps that step out of the expected order.
    if (!log.empty()) log.push_back("task sees " + engine->activeScene());
  }));

  Frames(1);
  // The entries below are read by index, so a shorter log has to stop the test here.
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[0], "update A");
  EXPECT_EQ(log[1], "task sees A");
  // B wakes before A goes: a B that cannot bind its layout could still be taken out.
  EXPECT_EQ(log[2], "awake B");
  // The order in which the elements of one screen are destroyed is left open. What is checked is
  // that both go, and after B has woken.
  EXPECT_THAT(std::vector(log.begin() + 3, log.begin() + 5), UnorderedElementsAre("destroy A", "destroy A/panel"));
  EXPECT_EQ(engine->activeScene(), "B");
  EXPECT_FALSE(oldPanel);

  Frames(1);
  ASSERT_GE(log.size(), 6u);
  // B woke at the end of the last frame, but its Start waits for the next one. There it still
  // comes before the manager's task steps and adds its own line.
  EXPECT_EQ(log[5], "start B");
}

// Screens that cannot be loaded, asked for directly and in the background.
struct RefusedCase {
  const char* name;
  const char* screen;
  // Chooses LoadSceneAsync over LoadScene. Both have to refuse the same screens, but they report
  // it differently: one through the load object, the other through its return value.
  bool background;
  std::vector<std::string> fragments;  // what the error in the log says
};

class RefusedScreenTest : public SceneTest, public ::testing::WithParamInterface<RefusedCase> {
 protected:
  // These are different ways to fail. "NotJson" is registered and has a broken file, "NoFile" is
  // registered without any file, and "Nowhere" is not registered at all. Registering must not read
  // the layout, or "NoFile" would fail here already.
  RefusedScreenTest() {
    RegisterCountingScreen("A");
    WriteLayout("NotJson", "{ this is not a layout");
    RegisterLayoutScreen("NotJson");
    RegisterLayoutScreen("NoFile");
  }
};

TEST_P(RefusedScreenTest, LogsAnErrorAndTheCurrentScreenGoesOn) {
  ShowScreen("A");
  bool replaced = false;
  std::shared_ptr<const engine::AsyncLoad> load;
  if (GetParam().background) {
    load = engine->LoadSceneAsync(GetParam().screen);
    ASSERT_TRUE(load);
    // The failure is known before any frame has run. The caller still gets a load object and not
    // null, so it can ask that object what happened.
    EXPECT_TRUE(load->failed);
  } else {
    // The action passed along belongs to the change of screen. As there is no change, it must not
    // run, now or in later frames.
    EXPECT_FALSE(engine->LoadScene(GetParam().screen, [&] { replaced = true; }));
  }
  // Counting starts afresh, so the three updates expected below belong to the three frames that
  // follow the refusal.
  updates = 0;
  Frames(3);
  EXPECT_EQ(engine->activeScene(), "A");
  EXPECT_NE(engine->world().Find("A"), nullptr);
  EXPECT_EQ(updates, 3);
  EXPECT_TRUE(log.empty());  // A was never unloaded
  EXPECT_FALSE(replaced);
  if (load) EXPECT_FALSE(load->isDone);
  // One error, not one per frame: a refused screen is not tried again. The test stops here
  // otherwise, because front() needs an entry.
  ASSERT_EQ(errors.size(), 1u);
  for (const auto& fragment : GetParam().fragments) EXPECT_THAT(errors.front(), HasSubstr(fragment));
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, RefusedScreenTest,
    ::testing::Values(RefusedCase{"UnknownName", "Nowhere", false, {"no screen named \"Nowhere\""}},
                      RefusedCase{"UnknownNameInTheBackground", "Nowhere", true, {"no screen named \"Nowhere\""}},
                      RefusedCase{"LayoutNotJson", "NotJson", false, {"screen \"NotJson\" cannot be built"}},
                      RefusedCase{"LayoutNotJsonInTheBackground", "NotJson", true, {"screen \"NotJson\""}},
                      RefusedCase{"NoLayoutFile", "NoFile", false, {"screen \"NoFile\" cannot be built"}}),
    CaseName());

TEST_F(SceneTest, AScreenAskedForDirectlyOvertakesAndFailsOneLoadingInTheBackground) {
  RegisterCountingScreen("A");
  RegisterScreen("B", nullptr);
  RegisterScreen("C", nullptr);
  ShowScreen("A");
  // B is still loading when C is asked for. The later, direct request wins, and the load of B ends
  // as failed. That is a normal outcome and not a fault in a screen, so nothing is reported
  // through onError.
  auto load = engine->LoadSceneAsync("B");
  ASSERT_TRUE(engine->LoadScene("C"));
  Frames(3);
  EXPECT_EQ(engine->activeScene(), "C");
  EXPECT_TRUE(load->failed);
  EXPECT_FALSE(load->isDone);
  EXPECT_TRUE(errors.empty());
}

TEST_F(SceneTest, EveryScreenChangeIsAnnouncedOnceAfterItsOwnAction) {
  RegisterScreen("A", nullptr);
  RegisterScreen("B", nullptr);
  // The listener is added before the first load so that it hears of A too.
  engine->onSceneLoaded.AddListener([this](const std::string& name) { log.push_back("loaded " + name); });
  ASSERT_TRUE(engine->LoadScene("A", [this] { log.push_back("replaced by A"); }));
  Frames(1);
  auto load = engine->LoadSceneAsync("B");
  Frames(3);
  EXPECT_TRUE(load->isDone);
  // For A, the action given to LoadScene runs before the general announcement. B was loaded in the
  // background without an action, so it adds its announcement alone, and only once over three
  // frames.
  EXPECT_THAT(log, ElementsAre("replaced by A", "loaded A", "loaded B"));
}

TEST_F(SceneTest, DontDestroyOnLoadKeepsAnElementOfAScreenAcrossScreenChanges) {
  engine::Ref<engine::Element> other;
  engine::Ref<engine::Element> keeper;
  int keeperUpdates = 0;
  RegisterScreen("A", [&](engine::Element& root) {
    engine::Element& kept = root.AddChild("keeper");
    kept.AddChild("label").AddComponent<engine::Text>().text = "kept";
    auto& probe = kept.AddComponent<Probe>();
    // The element asks to be kept while its own screen is waking. It is taken out of A's tree and
    // becomes a root of its own, so its parent is null afterwards.
    probe.onAwake = [&](Probe& self) { engine->DontDestroyOnLoad(*self.element()); };
    probe.onUpdate = [&](Probe&) { ++keeperUpdates; };
    probe.onDestroy = [&](Probe&) { log.push_back("keeper destroyed"); };
    keeper = &kept;
    other = &root.AddChild("other");
  });
  RegisterScreen("B", nullptr);
  ShowScreen("A");
  ASSERT_TRUE(keeper);
  EXPECT_EQ(keeper->parent(), nullptr);
  // The children move with the element, so the label is found under the new root's path.
  EXPECT_EQ(engine->world().Find("keeper/label"), keeper->Find("label"));

  engine->LoadScene("B");
  Frames(3);
  EXPECT_TRUE(keeper);
  // This sibling was not kept. Its end proves that A really was unloaded, and that the keeper did
  // not survive merely because nothing happened.
  EXPECT_FALSE(other);
  EXPECT_NE(engine->world().Find("keeper/label"), nullptr);
  // One update in the frame in which A is still showing and two more under B: the change of screen
  // costs the keeper no frame.
  EXPECT_EQ(keeperUpdates, 3);
  EXPECT_TRUE(log.empty());
}

TEST_F(SceneTest, AnOnDestroyMayBringUpANewManagerWhileTheScreenUnloads) {
  int managerUpdates = 0;
  RegisterScreen("A", [&](engine::Element& root) {
    root.AddComponent<Probe>().onDestroy = [&](Probe&) {
      // As a manager reached for the first time does: a new element that survives screen changes.
      auto element = std::make_unique<engine::Element>("LateManager");
      element->MarkDontDestroyOnLoad();
      element->AddComponent<Probe>().onUpdate = [&](Probe&) { ++managerUpdates; };
      // This adds a root while the engine is in the middle of removing another, so the unloading
      // must cope with the set of roots changing under it.
      engine->world().AttachRoot(std::move(element));
    };
  });
  RegisterScreen("B", nullptr);
  ShowScreen("A");
  AddManager("Manager");
  engine->LoadScene("B");
  Frames(3);
  EXPECT_NE(engine->world().Find("LateManager"), nullptr);
  EXPECT_NE(engine->world().Find("Manager"), nullptr);
  EXPECT_EQ(engine->world().Find("A"), nullptr);
  // The late manager appears at the end of the first frame, so it is updated in the second and
  // third only.
  EXPECT_EQ(managerUpdates, 2);
}

// Here the new root appears while the engine itself is being destroyed. It has to be destroyed in
// the same teardown, and its own OnDestroy must still run.
TEST_F(SceneTest, EngineTeardownToleratesAnOnDestroyThatBringsUpAManager) {
  Probe& manager = AddManager("Manager");
  manager.onDestroy = [&](Probe&) {
    auto element = std::make_unique<engine::Element>("LateManager");
    element->AddComponent<Probe>().onDestroy = [&](Probe&) { log.push_back("late manager destroyed"); };
    engine::Engine::Current().world().AttachRoot(std::move(element));  // `engine` is already empty here
  };
  Frames(1);
  engine.reset();
  EXPECT_THAT(log, ElementsAre("late manager destroyed"));
}

// Binds two fields of its layout when it wakes, as every screen does.
class BindsFields : public engine::Behaviour {
 public:
  engine::Button* btnOk = nullptr;
  engine::Text* txtTitle = nullptr;
  void Awake() override {
    // Get does not stop at the first missing field. The case with an empty layout expects both
    // names in a single error, so the failures are gathered and reported together.
    engine::FieldBinder bind(*element(), "BindsFields");
    btnOk = bind.Get<engine::Button>("btnOk");
    // A field may be a path. The error then shows the whole path, "panel/txtTitle", and not just
    // the last name.
    txtTitle = bind.Get<engine::Text>("panel/txtTitle");
  }
};

struct BindCase {
  const char* name;
  // A JSON array as text, placed as it is into the layout that the test writes.
  const char* children;                // the layout's children
  std::vector<std::string> fragments;  // what the load failure says; none: the load succeeds
};

class FieldBinderTest : public EngineTest, public ::testing::WithParamInterface<BindCase> {};

TEST_P(FieldBinderTest, AScreenMissingAFieldIsNotShownAndTheErrorNamesTheScreenAndTheField) {
  engine->behaviours().Register<BindsFields>("BindsFields");
  WriteLayout("Broken", std::string(R"({"name": "Broken", "behaviour": "BindsFields", "children": )") +
                            GetParam().children + "}");
  RegisterLayoutScreen("Broken");
  std::vector<std::string> errors;
  engine->onError.AddListener([&errors](const std::string& line) { errors.push_back(line); });
  RegisterScreen("Before", [this](engine::Element& root) {
    root.AddComponent<Probe>().onDestroy = [this](Probe&) { log.push_back("Before destroyed"); };
  });
  ShowScreen("Before");
  // Both rounds use the same engine, so the second one also shows that a failed attempt leaves
  // nothing behind that would hinder the next.
  for (const bool background : {false, true}) {
    SCOPED_TRACE(background ? "in the background" : "directly");
    // Each round expects exactly one error, so those of the round before have to go.
    errors.clear();
    std::shared_ptr<const engine::AsyncLoad> load;
    if (background) {
      load = engine->LoadSceneAsync("Broken");
    } else {
      // A missing field does not make LoadScene return false, unlike a broken layout: the tree can
      // be built, and the failure shows only when the screen wakes at the end of the frame.
      ASSERT_TRUE(engine->LoadScene("Broken"));  // it builds; its fields are bound when it wakes
    }
    // FrameFailure runs one frame and returns the message of what it threw. "" means that the
    // failed binding went to onError and did not escape from the frame.
    EXPECT_EQ(FrameFailure(), "");
    // A load in the background is done a frame later than a direct one, so the second frame lets
    // both reach their outcome.
    Frames(1);
    if (GetParam().fragments.empty()) {
      EXPECT_TRUE(errors.empty());
      EXPECT_EQ(engine->activeScene(), "Broken");
      auto* screen = engine->world().Find("Broken")->GetComponent<BindsFields>();
      EXPECT_NE(screen->btnOk, nullptr);
      EXPECT_NE(screen->txtTitle, nullptr);
      // After a success "Before" has been replaced, so the second round would have no old screen
      // to return to.
      return;
    }
    EXPECT_EQ(engine->activeScene(), "Before");
    // The new screen was already in the world when its Awake failed, so it has to be taken out
    // again. The empty log below shows that "Before" was not destroyed meanwhile.
    EXPECT_EQ(engine->world().Find("Broken"), nullptr);
    EXPECT_TRUE(log.empty());
    if (load) {
      EXPECT_TRUE(load->failed);
      EXPECT_FALSE(load->isDone);
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors.front(), HasSubstr("screen \"Broken\""));
    for (const auto& fragment : GetParam().fragments) EXPECT_THAT(errors.front(), HasSubstr(fragment));
  }
}

// "MissingElement" has no btnOk at all, while "MissingComponent" has one without a button on it.
// The two messages differ so that the author of a layout knows which to add.
INSTANTIATE_TEST_SUITE_P(
    Scenes, FieldBinderTest,
    ::testing::Values(
        BindCase{"AllFieldsPresent",
                 R"([{"name": "btnOk", "button": {}},
                     {"name": "panel", "children": [{"name": "txtTitle", "text": {}}]}])",
                 {}},
        BindCase{"MissingElement", R"([{"name": "panel", "children": [{"name": "txtTitle", "text": {}}]}])",
                 {"no element for field \"btnOk\""}},
        BindCase{"MissingComponent",
                 R"([{"name": "btnOk"}, {"name": "panel", "children": [{"name": "txtTitle", "text": {}}]}])",
                 {"no component for field \"btnOk\""}},
        BindCase{"EveryMissingFieldAtOnce", "[]",
                 {"field \"btnOk\"", "field \"panel/txtTitle\"", "BindsFields"}}),
    CaseName());

}  // namespace
}  // namespace enginetest
