// What the window shows of an element tree: panels in their colours where the canvas puts
// them, pictures by path (a plain panel when the file is missing), controls' states, clipping.
#include "Engine/Sdl/Palette.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/ScrollList.h"
#include "Engine/Ui/Slider.h"
#include "Engine/Ui/Toggle.h"
#include "Sdl/SdlFixture.h"

namespace {

using engine::Color;
using engine::Vec2;
using sdltest::Near;
using sdltest::Rgb;

// Draws small element trees through the engine and checks single pixels of the result against
// expected colours. Each test builds its tree from coloured panels under the shared root, gives
// some of them a control component, changes state where needed and then samples points with
// PixelAt. Points and sizes are in canvas units with the origin in the middle and y upwards, and a
// panel's position is its centre. Where a look changes over time, Frames has to run before the
// settled pixel is read.
const Rgb Ground{engine::sdl::palette::Ground.r, engine::sdl::palette::Ground.g, engine::sdl::palette::Ground.b};
const Rgb Green{engine::sdl::palette::Go.r, engine::sdl::palette::Go.g, engine::sdl::palette::Go.b};

class SdlRendererTest : public sdltest::SdlFixture {
 protected:
  // The base fixture is set up before the engine starts, and the root is added only once the
  // engine runs. Panel dereferences root whenever no parent is given, so it must be set before a
  // test body begins.
  void SetUp() override {
    SdlFixture::SetUp();
    StartEngine();
    root = &AddRoot("Screen");
  }
  // The position is relative to the parent, or to the root when none is given. The Image component
  // carries the colour, and tests fetch it again to set a path or a corner radius.
  engine::Element& Panel(const std::string& name, Vec2 at, Vec2 size, Color color, engine::Element* parent = nullptr) {
    engine::Element& element = (parent != nullptr ? *parent : *root).AddChild(name);
    element.localPosition = at;
    element.size = size;
    element.AddComponent<engine::Image>().color = color;
    return element;
  }
  engine::Element* root = nullptr;
};

TEST_F(SdlRendererTest, APanelIsDrawnInItsColourWhereTheCanvasPutsIt) {
  Panel("red", {-400, 200}, {100, 100}, Color{200, 30, 40, 255});
  EXPECT_TRUE(Near(PixelAt({-400, 200}), Rgb{200, 30, 40}));
  EXPECT_TRUE(Near(PixelAt({-400, -200}), Ground));  // y points up: nothing below
  EXPECT_TRUE(Near(PixelAt({400, 200}), Ground));
}

TEST_F(SdlRendererTest, LaterSiblingsAndChildrenAreDrawnOverEarlierOnes) {
  engine::Element& under = Panel("under", {0, 0}, {300, 300}, Color{0, 0, 255, 255});
  Panel("child", {0, 0}, {100, 100}, Color{255, 255, 0, 255}, &under);
  // It spans x 50 to 150, over the right part of "under" (-150 to 150) and clear of the child (-50
  // to 50). So x = 100 tests sibling order, x = 0 child over parent, and x = -120 the bare lower
  // panel.
  Panel("over", {100, 0}, {100, 100}, Color{255, 0, 0, 255});
  EXPECT_TRUE(Near(PixelAt({0, 0}), Rgb{255, 255, 0}));
  EXPECT_TRUE(Near(PixelAt({100, 0}), Rgb{255, 0, 0}));
  EXPECT_TRUE(Near(PixelAt({-120, 0}), Rgb{0, 0, 255}));
}

TEST_F(SdlRendererTest, HiddenElementsAndTheirChildrenAreNotDrawn) {
  engine::Element& hidden = Panel("hidden", {0, 0}, {200, 200}, Color{255, 0, 0, 255});
  Panel("child", {0, 0}, {50, 50}, Color{0, 255, 0, 255}, &hidden);
  // Only the parent is switched off; the child keeps its own state and must vanish with it. Red or
  // green at the centre would show which of the two was still drawn.
  hidden.SetActive(false);
  EXPECT_TRUE(Near(PixelAt({0, 0}), Ground));
}

TEST_F(SdlRendererTest, RoundedCornersAreCutAndTranslucentColoursBlend) {
  // With radius 60 the corner arc is centred on (-40, 40). The probe at (-97, 97) is about 81 away
  // from it and so cut off, while (0, 97) lies on the straight part of the top edge.
  Panel("round", {0, 0}, {200, 200}, Color{255, 255, 255, 255}).GetComponent<engine::Image>()->cornerRadius = 60;
  EXPECT_TRUE(Near(PixelAt({-97, 97}), Ground));  // inside the box, outside the rounded corner
  EXPECT_TRUE(Near(PixelAt({0, 97}), Rgb{255, 255, 255}));
  Panel("dim", {300, 0}, {100, 100}, Color{0, 0, 0, 128});
  const Rgb dimmed = PixelAt({300, 0});
  // Black at alpha 128 of 255 leaves about half of the ground; the tolerance of 4 takes up
  // rounding in the blend and in the integer division.
  EXPECT_TRUE(Near(dimmed, Rgb{Ground.r / 2, Ground.g / 2, Ground.b / 2}, 4));
}

TEST_F(SdlRendererTest, APictureIsDrawnFromItsFileAndAMissingOneAsAPlainPanel) {
  engine::Element& card = Panel("card", {-200, 0}, {115, 150}, Color{255, 255, 255, 255});
  card.GetComponent<engine::Image>()->path = "back_cards/back_card";
  engine::Element& missing = Panel("missing", {200, 0}, {115, 150}, Color{10, 200, 10, 255});
  missing.GetComponent<engine::Image>()->path = "no/such/picture";
  const Rgb back = PixelAt({-200, 60});
  EXPECT_FALSE(Near(back, Ground, 20));
  EXPECT_FALSE(Near(back, Rgb{255, 255, 255}, 20));  // the picture, not a white panel
  EXPECT_TRUE(Near(PixelAt({200, 0}), Rgb{10, 200, 10}));
}

TEST_F(SdlRendererTest, ASliderIsFilledUpToItsValue) {
  // The bar runs from x = -300 to 300, so a value of 0.5 fills it up to x = 0, midway between the
  // two probes.
  engine::Element& bar = Panel("progress", {0, 0}, {600, 30}, Color{255, 255, 255, 64});
  auto& slider = bar.AddComponent<engine::Slider>();
  slider.interactable = false;
  slider.SetValueWithoutNotify(0.5f);
  EXPECT_TRUE(Near(PixelAt({-150, -6}), Green, 30));
  EXPECT_FALSE(Near(PixelAt({150, -6}), Green, 30));
}

TEST_F(SdlRendererTest, AProgressBarGlidesToANewValue) {
  engine::Element& bar = Panel("progress", {0, 0}, {600, 30}, Color{255, 255, 255, 64});
  auto& slider = bar.AddComponent<engine::Slider>();
  slider.interactable = false;
  slider.SetValueWithoutNotify(0.3f);
  // Puts 0.3 on screen first, so that the next value has a shown one to glide from.
  Frames(1);
  slider.SetValueWithoutNotify(0.9f);
  // The fill ends at x = -120 for 0.3 and at x = 240 for 0.9. x = 100 is two thirds along, so it
  // turns green only after the glide has passed it.
  const Vec2 atTwoThirds{100, -6};
  EXPECT_FALSE(Near(PixelAt(atTwoThirds), Green, 30));  // not there at once
  Frames(60);
  EXPECT_TRUE(Near(PixelAt(atTwoThirds), Green, 30));
}

TEST_F(SdlRendererTest, AToggleThatIsOnShowsItAndItsCheckmarkOnlyThen) {
  engine::Element& toggle = Panel("rbEasy", {-200, 0}, {200, 80}, Color{232, 236, 248, 255});
  auto& state = toggle.AddComponent<engine::Toggle>();
  engine::Element& box = Panel("rbSound", {200, 0}, {80, 80}, Color{232, 236, 248, 255});
  auto& boxState = box.AddComponent<engine::Toggle>();
  // Nothing here hides the checkmark by hand: it must stay unseen until its toggle is on. The
  // other toggle has no checkmark and shows its state by turning green itself.
  Panel("checkmark", {0, 0}, {40, 40}, Color{200, 0, 0, 255}, &box);

  EXPECT_TRUE(Near(PixelAt({-200, 0}), Rgb{232, 236, 248}));
  EXPECT_TRUE(Near(PixelAt({200, 0}), Rgb{232, 236, 248}));
  state.SetIsOnWithoutNotify(true);
  boxState.SetIsOnWithoutNotify(true);
  EXPECT_TRUE(Near(PixelAt({-200, 0}), Green));
  EXPECT_TRUE(Near(PixelAt({200, 0}), Rgb{200, 0, 0}));
}

TEST_F(SdlRendererTest, AButtonLooksPressedWhileHeldAndGreyWhenItCannotBeUsed) {
  engine::Element& element = Panel("btnPlay", {0, 0}, {300, 100}, Color{39, 174, 96, 255});
  element.GetComponent<engine::Image>()->cornerRadius = 20;
  auto& button = element.AddComponent<engine::Button>();
  // The top edge is at y = 50, so this point is 4 units inside it and is uncovered by a small
  // downward shift.
  const Vec2 nearTop{0, 46};
  const Rgb idle = PixelAt(nearTop);
  Mouse(SDL_MOUSEBUTTONDOWN, {0, 0});
  const Rgb held = PixelAt(nearTop);  // the button sinks: its top edge shows the ground
  Mouse(SDL_MOUSEBUTTONUP, {0, 0});
  Frames(1);
  EXPECT_TRUE(Near(idle, Green));
  EXPECT_FALSE(Near(held, idle, 10));
  button.interactable = false;
  const Rgb disabled = PixelAt({0, 0});
  EXPECT_FALSE(Near(disabled, idle, 20));
  // Measures greyness as the distance between the channels: 39, 174, 96 gives 135 + 78 = 213, a
  // pure grey gives 0. The disabled button only has to be greyer, not an exact shade.
  EXPECT_LT(std::abs(disabled.r - disabled.g) + std::abs(disabled.g - disabled.b), std::abs(idle.r - idle.g) + std::abs(idle.g - idle.b));
}

TEST_F(SdlRendererTest, AScrollListShowsItsEntriesOnlyInsideItsArea) {
  engine::Element& list = Panel("list", {0, 0}, {400, 200}, Color{255, 255, 255, 255});
  list.AddComponent<engine::ScrollList>();
  engine::Element& content = list.AddChild("content");
  // Four times the height of the list, which ends at y = 100, so content has to be clipped for the
  // ground to show at y = 200.
  content.size = {400, 800};
  Panel("entry", {0, 0}, {380, 600}, Color{200, 0, 0, 255}, &content);
  EXPECT_TRUE(Near(PixelAt({0, 0}), Rgb{200, 0, 0}));
  EXPECT_TRUE(Near(PixelAt({0, 200}), Ground));  // the entry reaches here, the list does not
}

TEST_F(SdlRendererTest, ACardTurnsOverWhenItsPictureChanges) {
  engine::Element& card = Panel("cards[0]", {0, 0}, {115, 150}, Color{255, 255, 255, 255});
  auto& image = *card.GetComponent<engine::Image>();
  image.path = "back_cards/back_card";
  card.AddComponent<engine::Button>();
  // The card's left edge is at x = -57.5, so this point is covered at full width and bare once the
  // card is drawn less than 100 wide.
  const Vec2 nearEdge{-50, 0};
  const Rgb before = PixelAt(nearEdge);
  image.path = "cards/animal1";
  Frames(2);  // part-way through the turn the card is narrower: its edge shows the ground
  const Rgb turning = PixelAt(nearEdge);
  Frames(30);
  const Rgb after = PixelAt(nearEdge);
  EXPECT_FALSE(Near(before, Ground, 20));
  EXPECT_TRUE(Near(turning, Ground, 20));
  EXPECT_FALSE(Near(after, Ground, 20));
}

}  // namespace
