// Pointer routing: presses go to the topmost shown control under the pointer; a click is a
// press and a release on the same control.
#include <gmock/gmock.h>

#include <map>
#include <string>
#include <vector>

#include "Engine/EngineTestFixture.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/ScrollList.h"
#include "Engine/Ui/Slider.h"
#include "Engine/Ui/Toggle.h"

namespace enginetest {
namespace {

using engine::PointerPhase;
using engine::Vec2;
using ::testing::ElementsAre;

// The constructor builds and shows one screen that the tests share. Events go in through
// Pointer(), and the listeners write their effects to `clicks` and `values`, which is where the
// tests look.
class PointerTest : public EngineTest {
 protected:
  PointerTest() {
    RegisterScreen("Home", [this](engine::Element& root) {
      AddButton(root, "btnA", {-300, 0});
      AddButton(root, "btnB", {-100, 0});
      // A button whose own picture catches presses.
      engine::Element& withIcon = AddButton(root, "btnIcon", {100, 0});
      // The picture is a raycast target and lies over its button, so a press there hits the
      // picture first. The click has to be passed up to the button that holds it.
      engine::Element& icon = withIcon.AddChild("icon");
      icon.size = {60, 30};
      icon.AddComponent<engine::Image>().raycastTarget = true;
      AddButton(root, "btnBehind", {300, 0});
      // A popup over btnBehind: its backdrop blocks presses, its own button takes them.
      engine::Element& popup = root.AddChild("popup");
      popup.localPosition = {300, 0};
      popup.size = {200, 200};
      // The backdrop must be added before btnFront. Siblings added later are on top, and in the
      // other order the backdrop would take the presses meant for the button.
      engine::Element& backdrop = popup.AddChild("backdrop");
      backdrop.size = {200, 200};
      backdrop.AddComponent<engine::Image>().raycastTarget = true;
      AddButton(popup, "btnFront", {0, 60});

      engine::Element& slider = root.AddChild("slider");
      slider.localPosition = {0, -200};
      slider.size = {200, 20};
      // No range is set, so the slider keeps its default one, which the drag test sees as 0 to 1.
      slider.AddComponent<engine::Slider>().onValueChanged.AddListener([this](float value) { values.push_back(value); });
      engine::Element& toggle = root.AddChild("toggle");
      toggle.localPosition = {0, 200};
      toggle.size = {50, 50};
      toggle.AddComponent<engine::Toggle>();
    });
    // The screen is already up when a test body starts, so tests change live elements rather than
    // the description of the screen.
    ShowScreen("Home");
  }

  engine::Element& AddButton(engine::Element& parent, const std::string& name, Vec2 position) {
    engine::Element& element = parent.AddChild(name);
    element.localPosition = position;
    element.size = {100, 50};
    // The name is captured by value because the listener runs long after this call has returned
    // and its argument may be gone.
    element.AddComponent<engine::Button>().onClick.AddListener([this, name] { clicks.push_back(name); });
    return element;
  }

  // The result of Find is dereferenced unchecked, so the path must exist. It may be a bare name or
  // a nested path such as "popup/btnFront".
  engine::Element& Get(const std::string& path) { return *engine->world().Find(path); }
  // The centre is taken from the world rectangle, so the offsets of the parents are already in it
  // and the point can be used as a pointer position directly. It works for hidden elements too,
  // which the case "Hidden" relies on.
  Vec2 CentreOf(const std::string& path) {
    const engine::Rect rect = Get(path).WorldRect();
    return {rect.xMin + rect.width / 2, rect.yMin + rect.height / 2};
  }
  // Queued events are handled when a frame runs. Each call runs one, so a press and its release
  // reach the engine in separate frames.
  void Pointer(PointerPhase phase, Vec2 at) {
    engine->QueuePointer({phase, at});
    Frames(1);
  }

  // No control reaches this point. The highest one, the toggle, is 50 tall and placed at y 200, so
  // it ends at 250 or lower.
  static constexpr Vec2 EmptySpace{0, 320};
  std::vector<std::string> clicks;
  std::vector<float> values;
};

// What is done to the screen before the press, so that the same two points can be tried with a
// control disabled, hidden or uncovered.
enum class Change { None, DisableA, HideA, HidePopup };

struct ClickCase {
  const char* name;
  Change change;
  const char* pressOn;
  const char* releaseOn;  // "" for empty space
  const char* clicked;    // "" for no click
};

class ClickTest : public PointerTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickTest, PressAndReleaseOnTheSameControlClicksIt) {
  const ClickCase& c = GetParam();
  // The changes come after the screen is shown and before the first event, and no frame runs in
  // between: they must count for the very next press.
  if (c.change == Change::DisableA) Get("btnA").GetComponent<engine::Button>()->interactable = false;
  if (c.change == Change::HideA) Get("btnA").SetActive(false);
  if (c.change == Change::HidePopup) Get("popup").SetActive(false);
  const Vec2 press = CentreOf(c.pressOn);
  // The first character tells an empty string from a path: "" begins with the terminating zero,
  // which selects EmptySpace.
  const Vec2 release = *c.releaseOn ? CentreOf(c.releaseOn) : EmptySpace;
  Pointer(PointerPhase::Down, press);
  Pointer(PointerPhase::Up, release);
  if (*c.clicked) {
    EXPECT_THAT(clicks, ElementsAre(c.clicked));
  } else {
    // ElementsAre() without arguments matches an empty list and nothing else.
    EXPECT_THAT(clicks, ElementsAre());
  }
}

// "BehindABackdrop" and "BehindAHiddenPopup" press the same point and differ only in the popup, so
// together they show that it is the visible backdrop that stops the press.
INSTANTIATE_TEST_SUITE_P(
    Pointer, ClickTest,
    ::testing::Values(ClickCase{"OnTheButton", Change::None, "btnA", "btnA", "btnA"},
                      ClickCase{"ReleasedOnAnotherButton", Change::None, "btnA", "btnB", ""},
                      ClickCase{"ReleasedOnEmptySpace", Change::None, "btnA", "", ""},
                      ClickCase{"NotInteractable", Change::DisableA, "btnA", "btnA", ""},
                      ClickCase{"Hidden", Change::HideA, "btnA", "btnA", ""},
                      ClickCase{"BehindABackdrop", Change::None, "btnBehind", "btnBehind", ""},
                      ClickCase{"AboveTheBackdrop", Change::None, "popup/btnFront", "popup/btnFront", "btnFront"},
                      ClickCase{"BehindAHiddenPopup", Change::HidePopup, "btnBehind", "btnBehind", "btnBehind"},
                      ClickCase{"OnThePictureOfAButton", Change::None, "btnIcon/icon", "btnIcon/icon", "btnIcon"}),
    CaseName());

TEST_F(PointerTest, APressThatBeganOnEmptySpaceDoesNotClick) {
  Pointer(PointerPhase::Down, CentreOf("btnA"));  // its release never came (the pointer left the window)
  // The second press has to replace the first as the one being followed. If btnA were still
  // remembered as pressed, the release over it below would count as a click.
  Pointer(PointerPhase::Down, EmptySpace);
  Pointer(PointerPhase::Up, CentreOf("btnA"));
  EXPECT_THAT(clicks, ElementsAre());
}

TEST_F(PointerTest, DraggingASliderSetsItsValue) {
  const engine::Rect rect = Get("slider").WorldRect();
  const float y = rect.yMin + rect.height / 2;
  // A press already sets the value, before any movement: a quarter of the 200 wide slider is 50
  // from its left edge, and 50 / 200 = 0.25.
  Pointer(PointerPhase::Down, {rect.xMin + rect.width / 4, y});
  // Beyond the right edge the fraction would be 250 / 200 = 1.25, and it is limited to 1.
  Pointer(PointerPhase::Move, {rect.xMax() + 50, y});
  // The pointer is now 100 above the slider as well as left of it. The drag goes on by x alone,
  // and -50 / 200 is limited to 0.
  Pointer(PointerPhase::Move, {rect.xMin - 50, y + 100});
  Pointer(PointerPhase::Up, {rect.xMin - 50, y + 100});
  // The three values can be held exactly as floats, so comparing for equality works. The release
  // at the last point changes nothing and adds no fourth entry.
  EXPECT_THAT(values, ElementsAre(0.25f, 1.0f, 0.0f));
  EXPECT_EQ(Get("slider").GetComponent<engine::Slider>()->value(), 0.0f);

  Pointer(PointerPhase::Move, {rect.xMax(), y});  // no press: nothing is dragged
  EXPECT_EQ(values.size(), 3u);
}

// A press at the centre would set 0.5 on a usable slider and so be recorded. An empty list shows
// that the press had no effect.
TEST_F(PointerTest, ASliderThatCannotBeUsedDoesNotMove) {
  Get("slider").GetComponent<engine::Slider>()->interactable = false;
  Pointer(PointerPhase::Down, CentreOf("slider"));
  Pointer(PointerPhase::Up, CentreOf("slider"));
  EXPECT_THAT(values, ElementsAre());
}

// Two full clicks are made, so the test sees the toggle go on and off again and not merely become
// on.
TEST_F(PointerTest, ClickingAToggleFlipsIt) {
  auto* toggle = Get("toggle").GetComponent<engine::Toggle>();
  Pointer(PointerPhase::Down, CentreOf("toggle"));
  Pointer(PointerPhase::Up, CentreOf("toggle"));
  EXPECT_TRUE(toggle->isOn());
  Pointer(PointerPhase::Down, CentreOf("toggle"));
  Pointer(PointerPhase::Up, CentreOf("toggle"));
  EXPECT_FALSE(toggle->isOn());
}

TEST_F(PointerTest, TheWheelAndDragsScrollAListWithinItsContent) {
  // The list is added to the screen while it is showing. The child named "content" is the part
  // that moves: at 400 high in a list of 100, it leaves 300 to scroll.
  engine::Element& list = Get("Home").AddChild("list");
  list.localPosition = {-300, -250};
  list.size = {200, 100};
  auto& scroll = list.AddComponent<engine::ScrollList>();
  list.AddChild("content").size = {200, 400};
  const Vec2 centre = CentreOf("list");

  // The event is queued by hand because Pointer() passes no wheel amount. One step of -1 moves the
  // list on by 60.
  engine->QueuePointer({PointerPhase::Wheel, centre, -1});
  Frames(1);
  EXPECT_FLOAT_EQ(scroll.offset(), 60);
  Pointer(PointerPhase::Down, centre);
  // World y grows upwards, so moving the finger up by 30 adds 30 to the offset: 60 + 30 = 90.
  Pointer(PointerPhase::Move, {centre.x, centre.y + 30});  // the finger moves up: the list goes on down
  Pointer(PointerPhase::Up, {centre.x, centre.y + 30});
  EXPECT_FLOAT_EQ(scroll.offset(), 90);
  // The offset is limited to the content's height less the list's: 400 - 100 = 300.
  scroll.ScrollTo(1000);
  EXPECT_FLOAT_EQ(scroll.offset(), 300);
  // Scrolled to the end, the content's bottom edge meets the list's.
  const engine::Rect content = list.FindChild("content")->WorldRect();
  EXPECT_FLOAT_EQ(content.yMin, list.WorldRect().yMin);
}

}  // namespace
}  // namespace enginetest
