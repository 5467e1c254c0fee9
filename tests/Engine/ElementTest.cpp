// Elements: finding them by name path, deferred destruction and weak references, geometry.
#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Engine/EngineTestFixture.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;

// Runs small element trees through lookup, deferred destruction, weak references and geometry. The
// lookup cases each get a fresh world from the fixture constructor, then compare the path of what
// is found with the expected one. The destruction tests ask for removal, then look again after a
// frame, because an element stays alive until that frame ends. The last two tests need no engine:
// they use elements that stand alone.
struct FindCase {
  const char* name;
  const char* path;
  const char* found;  // the full path of what is found; "" for nothing
};

class FindTest : public EngineTest, public ::testing::WithParamInterface<FindCase> {
 protected:
  FindTest() {
    RegisterScreen("Home", [](engine::Element& root) {
      engine::Element& panel = root.AddChild("panel");
      panel.AddChild("btnOk");
      panel.AddChild("label");
      engine::Element& popup = root.AddChild("popupA");
      popup.AddChild("btnOk");
      popup.SetActive(false);
      root.AddChild("xbtnOk");
      root.AddChild("btnClose");
      root.AddChild("footer").AddChild("label");
      root.AddChild("doomed").AddChild("child");
    });
    // The child is also called Home, so "Home/btnClose" is both a full path on the screen and the
    // tail of "Manager/Home/btnClose". The full path has to win.
    engine::Element& manager = *AddManager("Manager").element();
    manager.AddChild("Home").AddChild("btnClose");
    // Two hidden elements hold a "twin" and no shown one does, so nothing settles the choice and
    // the lookup finds nothing.
    for (const char* name : {"hiddenA", "hiddenB"}) {
      engine::Element& hidden = manager.AddChild(name);
      hidden.AddChild("twin");
      hidden.SetActive(false);
    }
    ShowScreen("Home");
    // Must follow ShowScreen, which runs the frame that puts the screen in place. No frame runs
    // after it, so the lookups meet an element still waiting for its removal.
    engine->world().Find("Home/doomed")->Destroy();  // requested, not yet carried out
  }
};

TEST_P(FindTest, FindsByFullPathOrUniqueSuffix) {
  const engine::Element* found = engine->world().Find(GetParam().path);
  // A null result becomes "", so a case that expects "" expects nothing to be found.
  EXPECT_EQ(found ? found->Path() : std::string(), GetParam().found);
}

// "label" ends both Home/panel/label and Home/footer/label, and both are shown, so it is
// ambiguous. "btnOk" has a hidden match under popupA as well, but only one shown match, and that
// one is taken.
INSTANTIATE_TEST_SUITE_P(
    Elements, FindTest,
    ::testing::Values(FindCase{"FullPath", "Home/panel/btnOk", "Home/panel/btnOk"},
                      FindCase{"UniqueSuffix", "panel/btnOk", "Home/panel/btnOk"},
                      // "btnOk" also ends "xbtnOk", but not at a name boundary.
                      FindCase{"ShownWinsOverHidden", "btnOk", "Home/panel/btnOk"},
                      FindCase{"HiddenButUnique", "popupA/btnOk", "Home/popupA/btnOk"},
                      FindCase{"OnlyWholeNames", "tnOk", ""},
                      FindCase{"AmbiguousShown", "label", ""},
                      FindCase{"AmbiguousHidden", "twin", ""},
                      FindCase{"FullPathOverALongerPathEndingWithIt", "Home/btnClose", "Home/btnClose"},
                      FindCase{"AmbiguousSuffix", "btnClose", ""},
                      FindCase{"Root", "Manager", "Manager"},
                      FindCase{"Missing", "Home/nothing", ""},
                      FindCase{"Empty", "", ""},
                      FindCase{"DestroyRequested", "doomed", ""},
                      FindCase{"InsideDestroyRequested", "doomed/child", ""}),
    CaseName());

using DestroyTest = EngineTest;

TEST_F(DestroyTest, DestroyingDuringUpdateTakesEffectAtTheEndOfTheFrame) {
  engine::Ref<engine::Element> self;
  engine::Ref<engine::Element> sibling;
  engine::Ref<Probe> siblingProbe;
  // Watches the coroutine itself: once onStart returns, the only owner of the int is the action
  // held by the task, so expiry means the task was released.
  std::weak_ptr<int> childTaskAlive;
  bool destroyNow = false;
  // Starts as true so that the test fails if the hook never gets as far as the lookup.
  bool foundAfterRequest = true;
  RegisterScreen("Home", [&](engine::Element& root) {
    engine::Element& first = root.AddChild("first");
    auto& killer = first.AddComponent<Probe>();
    killer.onUpdate = [&](Probe& probe) {
      if (!destroyNow) return;
      destroyNow = false;
      // The requests overlap on purpose: the child goes by its own request and with its parent,
      // and the parent is asked twice. Each onDestroy must still run once.
      sibling->Find("child")->Destroy();
      sibling->Destroy();
      sibling->Destroy();
      probe.element()->Destroy();
      foundAfterRequest = engine->world().Find("second") != nullptr;
    };
    killer.onDestroy = [&](Probe&) { log.push_back("first"); };
    engine::Element& second = root.AddChild("second");
    auto& secondProbe = second.AddComponent<Probe>();
    secondProbe.onDestroy = [&](Probe&) { log.push_back("second"); };
    auto& childProbe = second.AddChild("child").AddComponent<Probe>();
    childProbe.onDestroy = [&](Probe&) { log.push_back("child"); };
    childProbe.onStart = [&](Probe& probe) {
      auto alive = std::make_shared<int>();
      childTaskAlive = alive;
      probe.StartCoroutine(EveryStep([alive] { (void)alive; }));
    };
    self = &first;
    sibling = &second;
    siblingProbe = &secondProbe;
  });
  ShowScreen("Home");
  // Start runs in the frame after the one that loads the screen, so the child's task exists only
  // after this second frame.
  Frames(1);
  ASSERT_FALSE(childTaskAlive.expired());

  destroyNow = true;
  Frames(1);
  EXPECT_FALSE(foundAfterRequest);
  EXPECT_FALSE(self);
  EXPECT_FALSE(sibling);
  EXPECT_FALSE(siblingProbe);
  EXPECT_TRUE(childTaskAlive.expired());
  // Sorting leaves the order of destruction open but keeps duplicates, so a hook that ran twice
  // would still show.
  std::sort(log.begin(), log.end());
  EXPECT_THAT(log, ElementsAre("child", "first", "second"));  // each once
  EXPECT_EQ(engine->world().Find("Home")->children().size(), 0u);
  Frames(2);
}

TEST_F(DestroyTest, DestroyingARootRemovesItFromTheWorld) {
  Probe& manager = AddManager("Manager");
  manager.onDestroy = [&](Probe&) { log.push_back("manager"); };
  engine::Ref<engine::Element> element(manager.element());
  manager.element()->Destroy();
  // The request alone leaves the object alive; the reference turns empty only after the next
  // frame.
  EXPECT_TRUE(element);
  Frames(1);
  EXPECT_FALSE(element);
  EXPECT_TRUE(engine->world().roots().empty());
  EXPECT_THAT(log, ElementsAre("manager"));
}

// WasSet tells a reference that never pointed at anything from one whose object has died; both
// test as false.
TEST(RefTest, SeesItsObjectDie) {
  engine::Ref<engine::Element> ref;
  EXPECT_FALSE(ref.WasSet());
  {
    engine::Element element("short-lived");
    ref = &element;
    EXPECT_EQ(ref.get(), &element);
  }
  EXPECT_FALSE(ref);
  EXPECT_TRUE(ref.WasSet());
}

TEST(ElementGeometryTest, WorldRectFollowsParentsAndPivot) {
  engine::Element root("Home");
  root.localPosition = {100, 50};
  engine::Element& child = root.AddChild("panel").AddChild("btnOk");
  child.localPosition = {10, -20};
  child.size = {40, 20};
  child.pivot = {0, 1};
  // The pivot point lands at (100 + 10, 50 - 20) = (110, 30). Pivot (0, 1) is the top left corner,
  // so the rect runs right to 110 + 40 = 150 and down to 30 - 20 = 10.
  const engine::Rect rect = child.WorldRect();
  EXPECT_FLOAT_EQ(rect.xMin, 110);
  EXPECT_FLOAT_EQ(rect.yMin, 10);
  EXPECT_FLOAT_EQ(rect.xMax(), 150);
  EXPECT_FLOAT_EQ(rect.yMax(), 30);
  EXPECT_EQ(child.Path(), "Home/panel/btnOk");
  // A lookup from an element takes a path below it, without the element's own name.
  EXPECT_EQ(root.Find("panel/btnOk"), &child);
  EXPECT_EQ(root.Find("panel/missing"), nullptr);
}

}  // namespace
}  // namespace enginetest
