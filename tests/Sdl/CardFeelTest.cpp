// How a card reads on screen: a turn short enough that a face is readable almost from the
// touch, a fade in place of the turn when less motion is asked for, the glow of a pair found
// and the red of a wrong pair, what of it is still moving, and the keyboard's focus ring.
#include "Engine/Sdl/ImageFlips.h"
#include "Engine/Sdl/Palette.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Feedback.h"
#include "Engine/Ui/Image.h"
#include "Sdl/SdlFixture.h"

namespace {

using engine::Feedback;
using engine::Vec2;
using engine::sdl::ImageFlips;
using sdltest::Near;
using sdltest::Rgb;

const Rgb Ground{engine::sdl::palette::Ground.r, engine::sdl::palette::Ground.g, engine::sdl::palette::Ground.b};
const std::string Back = "back_cards/back_card";
const std::string Face = "cards/animal1";

// Time is passed in by hand, so no engine or window is needed. The first Look at 0 only makes the
// back known as the card's picture.
TEST(ImageFlipsTest, ATurnIsOverWithinATenthOfASecondEachWay) {
  ImageFlips flips;
  engine::Element card("card");
  flips.Look(card, Back, 0);
  // The pointer tells the two directions apart: the turn to the face starts at 1.0 and the one
  // back at 2.0, well after the first has ended.
  for (const std::string* to : {&Face, &Back}) {
    const double at = to == &Face ? 1.0 : 2.0;
    // Look with a changed path starts the turn at that time; the later calls with the same path
    // sample it.
    flips.Look(card, *to, at);
    const ImageFlips::Pose halfway = flips.Look(card, *to, at + 0.05);
    EXPECT_LT(halfway.widthScale, 0.2f) << "edge-on half-way";
    EXPECT_TRUE(flips.Animating(at + 0.05));
    const ImageFlips::Pose done = flips.Look(card, *to, at + 0.1);
    EXPECT_EQ(*done.path, *to);
    EXPECT_FLOAT_EQ(done.widthScale, 1);
    EXPECT_FALSE(flips.Animating(at + 0.1)) << "nothing moves once the turn is over";
  }
}

TEST(ImageFlipsTest, WithLessMotionAChangeFadesAtFullWidth) {
  ImageFlips flips;
  engine::Element card("card");
  flips.Look(card, Back, 0, true);
  flips.Look(card, Face, 1.0, true);
  // At 0.05 s the fade is half done, so both pictures are in play: path is already the new one and
  // fadingFrom still the old.
  const ImageFlips::Pose halfway = flips.Look(card, Face, 1.05, true);
  EXPECT_FLOAT_EQ(halfway.widthScale, 1);
  EXPECT_FLOAT_EQ(halfway.lift, 0);
  ASSERT_NE(halfway.fadingFrom, nullptr);
  EXPECT_EQ(*halfway.fadingFrom, Back);
  EXPECT_EQ(*halfway.path, Face);
  EXPECT_NEAR(halfway.fadeShare, 0.5f, 0.01f);
}

// One card of 115 by 150 units at the screen's centre, so its top edge lies at y 75 and its left
// edge at x -57.5. The tests judge it by pixels read at fixed canvas points.
class CardFeelTest : public sdltest::SdlFixture {
 protected:
  void SetUp() override {
    SdlFixture::SetUp();
    StartEngine();
    root = &AddRoot("Screen");
    card = &root->AddChild("card");
    card->size = {115, 150};
    card->AddComponent<engine::Image>().path = Back;
    card->AddComponent<engine::Button>();
    feedback = &card->AddComponent<Feedback>();
    // Draws the back once, so a test's later change of path is a change from a picture already
    // shown.
    Frames(1);
  }
  engine::Image& Picture() { return *card->GetComponent<engine::Image>(); }
  // Just outside the card's top edge, where a glow, an edge or a ring shows.
  Rgb AboveTheCard(float by) { return PixelAt(Vec2{0, 75 + by}); }

  engine::Element* root = nullptr;
  engine::Element* card = nullptr;
  Feedback* feedback = nullptr;
};

TEST_F(CardFeelTest, WithLessMotionTheCardNeverNarrowsWhileItsFaceComesIn) {
  feedback->reduceMotion = true;
  Picture().path = Face;
  // x -50 lies 7.5 units inside the left edge. A card narrowed below about 0.87 of its width would
  // uncover the ground there.
  for (int frame = 0; frame < 6; ++frame) EXPECT_FALSE(Near(PixelAt({-50, 0}), Ground, 20)) << frame;
}

TEST_F(CardFeelTest, APairFoundGlowsGoldAndAWrongPairHasARedEdge) {
  Picture().path = Face;
  // Eight frames at 60 a second take about 0.13 s, longer than the turn's 0.1 s, so only the cue
  // can alter the pixels below.
  Frames(8);
  const Rgb plain = AboveTheCard(3);
  EXPECT_TRUE(Near(plain, Ground, 12));
  feedback->Show(Feedback::Cue::Success);
  const Rgb glow = AboveTheCard(3);
  // Gold is tested as red and green both well above blue, which leaves room for how strongly the
  // glow blends with the ground.
  EXPECT_GT(glow.r, glow.b + 60);
  EXPECT_GT(glow.g, glow.b + 30);
  feedback->Show(Feedback::Cue::Miss);
  const Rgb edge = AboveTheCard(1);
  EXPECT_GT(edge.r, edge.g + 80);
  feedback->Clear();
  EXPECT_TRUE(Near(AboveTheCard(3), Ground, 12));
}

TEST_F(CardFeelTest, ACueMovesForAMomentThenTheBoardIsStill) {
  Picture().path = Face;
  Frames(8);
  EXPECT_FALSE(renderer->flips().Animating(engine->time()));
  feedback->Show(Feedback::Cue::Miss);
  Frames(2);
  EXPECT_TRUE(renderer->flips().Animating(engine->time())) << "the shake";
  // Waits the cue's whole length plus two frames, so rounding down to whole frames cannot end the
  // wait early.
  Frames(static_cast<int>(Feedback::CueSeconds * 60) + 2);
  EXPECT_FALSE(renderer->flips().Animating(engine->time())) << "the red stays, still";
  // Less motion: no shake, no pulse, nothing moving.
  feedback->reduceMotion = true;
  feedback->Show(Feedback::Cue::Success);
  Frames(2);
  EXPECT_FALSE(renderer->flips().Animating(engine->time()));
}

TEST_F(CardFeelTest, TheKeyboardFocusShowsAsARingAndEnterPressesTheCard) {
  int presses = 0;
  card->GetComponent<engine::Button>()->onClick.AddListener([&presses] { ++presses; });
  // Taken before any key is pressed, as the ring is recognised only by the change at this point.
  const Rgb before = AboveTheCard(5);
  // The card holds the only button this fixture adds, so the first arrow press lands the focus on
  // it.
  Key(SDLK_RIGHT);
  Frames(1);
  EXPECT_TRUE(engine->keyboardFocus().IsFocused(*card));
  const Rgb ring = AboveTheCard(5);
  EXPECT_FALSE(Near(before, ring, 30));
  Key(SDLK_RETURN);
  Frames(2);
  EXPECT_EQ(presses, 1);
  Key(SDLK_SPACE);
  Frames(2);
  // The count runs on from the Return press, so 2 means Space pressed the card exactly once more.
  EXPECT_EQ(presses, 2);
}

}  // namespace
