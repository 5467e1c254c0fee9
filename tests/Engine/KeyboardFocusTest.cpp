// Keyboard play: the arrows move a focus to the nearest control a player could tap in their
// direction (hidden, covered or unusable ones skipped), Enter presses it as a tap would, and
// the terminal's tree shows where it is; with nothing focused, Enter presses the main button.
#include <sstream>
#include <string>
#include <vector>

#include "Engine/EngineTestFixture.h"
#include "Engine/Headless/TerminalDriver.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Image.h"

namespace enginetest {
namespace {

using engine::FocusDirection;
using engine::Vec2;

// A board of four columns and two rows of cards, a pause button above it, one card hidden and
// one that cannot be used; and a popup that covers everything while it is shown.
class KeyboardFocusTest : public EngineTest {
 protected:
  KeyboardFocusTest() {
    RegisterScreen("Board", [this](engine::Element& root) {
      for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 4; ++column) {
          AddButton(root, "card" + std::to_string(row * 4 + column), {-300.0f + 200.0f * column, 100.0f - 200.0f * row});
        }
      }
      AddButton(root, "btnPause", {500, 280});
      root.Find("card2")->SetActive(false);
      root.Find("card5")->GetComponent<engine::Button>()->interactable = false;
      engine::Element& popup = root.AddChild("popup");
      popup.size = {1280, 720};
      popup.AddChild("backdrop").size = {1280, 720};
      popup.Find("backdrop")->AddComponent<engine::Image>().raycastTarget = true;
      AddButton(popup, "btnResume", {-150, 0});
      AddButton(popup, "btnQuit", {150, 0});
      popup.SetActive(false);
    });
    ShowScreen("Board");
  }

  void AddButton(engine::Element& parent, const std::string& name, Vec2 position) {
    engine::Element& element = parent.AddChild(name);
    element.localPosition = position;
    element.size = {120, 160};
    element.AddComponent<engine::Button>().onClick.AddListener([this, name] { clicks.push_back(name); });
  }

  engine::KeyboardFocus& Focus() { return engine->keyboardFocus(); }
  std::string Move(FocusDirection direction) {
    engine::Element* focused = Focus().Move(engine->world(), direction);
    return focused != nullptr ? focused->name() : "none";
  }
  std::string Walk(const std::vector<FocusDirection>& steps) {
    std::string path;
    for (const FocusDirection step : steps) path += (path.empty() ? "" : " ") + Move(step);
    return path;
  }

  std::vector<std::string> clicks;
};

TEST_F(KeyboardFocusTest, ArrowsGoToTheNearestUsableControlThatWayAndSkipTheRest) {
  using enum FocusDirection;
  EXPECT_EQ(Walk({Down}), "card0") << "the first arrow focuses the top left";
  // card2 is hidden and card5 unusable: the arrows pass over them.
  EXPECT_EQ(Walk({Right, Right, Down, Left, Left, Up}), "card1 card3 card7 card6 card4 card0");
  EXPECT_EQ(Walk({Left}), "card0") << "nothing further left: the focus stays";
  EXPECT_EQ(Walk({Right, Right, Right}), "card1 card3 btnPause");
}

TEST_F(KeyboardFocusTest, APopupOnTopTakesTheFocusAndEnterPressesItLikeATap) {
  using enum FocusDirection;
  Walk({Down, Right});
  ASSERT_TRUE(Focus().Press(*engine));
  Frames(1);
  EXPECT_EQ(clicks, std::vector<std::string>{"card1"});

  engine->world().Find("popup")->SetActive(true);
  EXPECT_EQ(Focus().Focused(engine->world()), nullptr) << "card1 is covered now";
  EXPECT_FALSE(Focus().Press(*engine));
  EXPECT_EQ(Walk({Right, Right, Left}), "btnResume btnQuit btnResume");
  ASSERT_TRUE(Focus().Press(*engine));
  Frames(1);
  EXPECT_EQ(clicks, (std::vector<std::string>{"card1", "btnResume"}));
}

// With nothing focused, Enter presses the default button a player could tap: the popup's on
// top, never the covered one of the screen below, and nothing where there is none.
TEST_F(KeyboardFocusTest, EnterWithNothingFocusedPressesTheDefaultButtonOnTop) {
  engine->world().Find("btnPause")->GetComponent<engine::Button>()->isDefault = true;
  engine->world().Find("btnQuit")->GetComponent<engine::Button>()->isDefault = true;
  engine->world().Find("popup")->SetActive(true);
  ASSERT_TRUE(Focus().Press(*engine));
  Frames(1);
  EXPECT_EQ(clicks, std::vector<std::string>{"btnQuit"});

  engine->world().Find("btnQuit")->GetComponent<engine::Button>()->isDefault = false;
  EXPECT_FALSE(Focus().Press(*engine)) << "btnPause is covered";
  // A focused control still wins over the default.
  Walk({FocusDirection::Left});
  engine->world().Find("btnQuit")->GetComponent<engine::Button>()->isDefault = true;
  ASSERT_TRUE(Focus().Press(*engine));
  Frames(1);
  EXPECT_EQ(clicks, (std::vector<std::string>{"btnQuit", "btnResume"}));
}

TEST_F(KeyboardFocusTest, TheTreeShowsTheFocusedControl) {
  Walk({FocusDirection::Down});
  std::ostringstream out;
  engine::TerminalDriver driver(*engine, out);
  driver.PrintTree();
  const std::string tree = out.str();
  EXPECT_NE(tree.find("card0 focused=\"true\""), std::string::npos) << tree;
  EXPECT_EQ(tree.find("card1 focused"), std::string::npos) << tree;
}

}  // namespace
}  // namespace enginetest
