// A hold in the window: the frames go on being drawn, with the busy indicator in the bottom-right
// corner, and a click made meanwhile is dropped.
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Image.h"
#include "Sdl/SdlFixture.h"

namespace sdltest {
namespace {

class HoldTest : public SdlFixture {};

TEST_F(HoldTest, TheWindowKeepsDrawingTheBusyIndicatorAndDropsClicks) {
  StartEngine();
  engine::Element& root = AddRoot("screen");
  root.AddComponent<engine::Image>().color = {255, 255, 255, 255};
  engine::Element& button = root.AddChild("btnGo");
  button.size = {200, 100};
  int clicks = 0;
  button.AddComponent<engine::Image>();
  button.AddComponent<engine::Button>().onClick.AddListener([&] { ++clicks; });
  Frames(2);
  // The indicator's middle dot (blue, lit or not) while held; the white screen otherwise.
  const engine::Vec2 dot{engine::CanvasWidth / 2 - 100, -engine::CanvasHeight / 2 + 50};
  EXPECT_EQ(PixelAt(dot), (Rgb{255, 255, 255}));

  engine->Hold(2);
  const Rgb held = PixelAt(dot);
  EXPECT_LT(held.r, 200);
  EXPECT_LT(held.r, held.b);
  Click(Centre(button));
  EXPECT_EQ(clicks, 0);

  for (int i = 0; i < 150 && engine->held(); ++i) Frames(1);
  EXPECT_EQ(PixelAt(dot), (Rgb{255, 255, 255}));
  Click(Centre(button));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace sdltest
