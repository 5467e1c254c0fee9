// The window's input reaches the engine as a player's: pointer presses in canvas coordinates,
// touch, wheel, typing, the back key and the application notifications.
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/InputField.h"
#include "Engine/Ui/ScrollList.h"
#include "Engine/Ui/Slider.h"
#include "Sdl/SdlFixture.h"

namespace {

using engine::Vec2;

// Writes down the notifications in the order they come, so a test can compare the whole sequence
// and catch extra or swapped ones as well as missing ones.
class Notifications : public engine::Behaviour {
 public:
  std::vector<std::string> seen;
  void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
  void OnApplicationFocus(bool focused) override { seen.push_back(focused ? "focus" : "blur"); }
  void OnApplicationQuit() override { seen.push_back("quit"); }
};

class SdlInputTest : public sdltest::SdlFixture {
 protected:
  void SetUp() override {
    SdlFixture::SetUp();
    StartEngine();
    root = &AddRoot("Screen");
  }
  // The listener keeps a reference to `clicks`, so the counter must outlive the button's last
  // click. The button reaches 80 units to either side of `at` and 40 above and below.
  engine::Element& AddButton(const std::string& name, Vec2 at, int& clicks) {
    engine::Element& element = root->AddChild(name);
    element.localPosition = at;
    element.size = {160, 80};
    element.AddComponent<engine::Button>().onClick.AddListener([&clicks] { ++clicks; });
    return element;
  }
  engine::Element* root = nullptr;
};

TEST_F(SdlInputTest, AClickLandsOnTheButtonUnderItWithYPointingUp) {
  int upper = 0, lower = 0;
  AddButton("upper", {0, 200}, upper);
  AddButton("lower", {0, -200}, lower);
  // The buttons mirror each other about the centre, so a conversion that forgot to flip y would
  // count this click on the lower one.
  Click({0, 200});
  EXPECT_EQ(upper, 1);
  EXPECT_EQ(lower, 0);
  // Off centre by 10 each way, still well inside the half size of 80 by 40.
  Click({10, -190});
  EXPECT_EQ(lower, 1);
}

TEST_F(SdlInputTest, APressThatEndsElsewhereIsNoClick) {
  int clicks = 0;
  AddButton("button", {0, 0}, clicks);
  Mouse(SDL_MOUSEBUTTONDOWN, {0, 0});
  // At x 400 the pointer is far past the button's right edge at 80 when the release comes.
  Mouse(SDL_MOUSEMOTION, {400, 0});
  Mouse(SDL_MOUSEBUTTONUP, {400, 0});
  Frames(1);
  EXPECT_EQ(clicks, 0);
}

TEST_F(SdlInputTest, AFingerTapIsAClick) {
  int clicks = 0;
  AddButton("button", {-300, 100}, clicks);
  int width = 0, height = 0;
  SDL_GetWindowSize(window->window(), &width, &height);
  const SDL_FPoint at = WindowPoint({-300, 100});
  for (const Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = 7;
    // SDL gives finger positions as fractions of the window, not pixels, so the point is divided
    // by the window's size. Both events share one finger id, which makes them a single touch.
    event.tfinger.x = at.x / static_cast<float>(width);
    event.tfinger.y = at.y / static_cast<float>(height);
    SDL_PushEvent(&event);
  }
  Frames(1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(SdlInputTest, DraggingASliderMovesItAlong) {
  engine::Element& element = root->AddChild("volume");
  element.size = {400, 30};
  auto& slider = element.AddComponent<engine::Slider>();
  Mouse(SDL_MOUSEBUTTONDOWN, {-200, 0});
  Mouse(SDL_MOUSEMOTION, {100, 0});
  Mouse(SDL_MOUSEBUTTONUP, {100, 0});
  Frames(1);
  // The 400 wide slider runs from x -200 to 200, so letting go at 100 is 300 of 400 along, or
  // 0.75.
  EXPECT_NEAR(slider.value(), 0.75f, 0.01f);
}

TEST_F(SdlInputTest, TheWheelScrollsTheListUnderThePointer) {
  engine::Element& list = root->AddChild("list");
  list.size = {400, 300};
  auto& scroll = list.AddComponent<engine::ScrollList>();
  // Content of 1200 in a list 300 high leaves 900 to scroll; content that fitted would leave the
  // wheel nothing to move.
  list.AddChild("content").size = {400, 1200};
  scroll.ScrollTo(0);
  const SDL_FPoint at = WindowPoint({0, 0});
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  // A negative wheel step turns towards the user, which moves down the list and raises the offset
  // from 0.
  event.wheel.y = -2;
  event.wheel.preciseY = -2;
  event.wheel.mouseX = static_cast<Sint32>(at.x);
  event.wheel.mouseY = static_cast<Sint32>(at.y);
  SDL_PushEvent(&event);
  Frames(1);
  EXPECT_GT(scroll.offset(), 0);
}

TEST_F(SdlInputTest, TypingGoesToTheFieldLastClickedUntilEnter) {
  engine::Element& element = root->AddChild("email");
  element.size = {400, 70};
  auto& field = element.AddComponent<engine::InputField>();
  field.characterLimit = 8;
  std::vector<std::string> ended;
  field.onEndEdit.AddListener([&ended](const std::string& text) { ended.push_back(text); });

  TypeText("ignored");  // no field is being edited yet
  Frames(1);
  EXPECT_EQ(field.text(), "");
  Click({0, 0});
  TypeText("ab");
  TypeText("c\xC3\xA9");  // "cé": erasing takes the whole character
  Frames(1);
  EXPECT_EQ(field.text(), "abc\xC3\xA9");
  Key(SDLK_BACKSPACE);
  Frames(1);
  EXPECT_EQ(field.text(), "abc");
  // "abc" is already in the field, so of the pasted text only "defgh" fits within the limit of 8,
  // and the line break falls away with the rest.
  SDL_SetClipboardText("defghijk\n");
  Key(SDLK_v, KMOD_CTRL);
  Frames(1);
  EXPECT_EQ(field.text(), "abcdefgh");  // pasted, cut at the field's limit
  Key(SDLK_RETURN);
  Frames(1);
  // Comparing the whole list shows that the edit ended exactly once, with the final text: neither
  // the backspace nor the paste reported an end.
  EXPECT_EQ(ended, std::vector<std::string>{"abcdefgh"});
  TypeText("x");
  Frames(1);
  EXPECT_EQ(field.text(), "abcdefgh");
}

TEST_F(SdlInputTest, EscapeAndTheAndroidBackKeyAreTheBackKey) {
  for (const SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    bool seenBack = false;
    engine::Element& probe = root->AddChild("probe");
    // The probe looks at the key from inside Update, where a screen's own behaviour would, since
    // the test's code only runs between frames.
    struct BackProbe : engine::Behaviour {
      bool* seen = nullptr;
      void Update() override {
        if (engine::Engine::Current().backKeyUp()) *seen = true;
      }
    };
    probe.AddComponent<BackProbe>().seen = &seenBack;
    Key(key);
    Frames(1);
    EXPECT_TRUE(seenBack) << SDL_GetKeyName(key);
    // `seenBack` lives for one pass of the loop, while the probe writes through a pointer to it.
    // The probe is destroyed and a frame run before the flag goes out of scope and the next key
    // gets a new probe.
    probe.Destroy();
    Frames(1);
  }
}

TEST_F(SdlInputTest, MinimiseFocusAndCloseBecomeApplicationNotifications) {
  auto& notifications = root->AddComponent<Notifications>();
  WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  WindowEvent(SDL_WINDOWEVENT_MINIMIZED);  // once paused, a second minimise changes nothing
  WindowEvent(SDL_WINDOWEVENT_RESTORED);
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // One frame drains the whole queue, so the expected list also proves that the events are handled
  // in the order they were pushed.
  Frames(1);
  EXPECT_EQ(notifications.seen, (std::vector<std::string>{"pause", "resume", "blur", "focus", "quit"}));
  EXPECT_TRUE(engine->quitRequested());
}

}  // namespace
