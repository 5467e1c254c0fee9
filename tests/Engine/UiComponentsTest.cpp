// The controls a player acts on, used as game code uses them: values, notifications, limits.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "Engine/EngineTestFixture.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Event.h"
#include "Engine/Ui/InputField.h"
#include "Engine/Ui/Slider.h"
#include "Engine/Ui/Toggle.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;

// Calls the controls' own methods on elements built by hand, mostly without an engine, and records
// each notification to compare their number and order. Event comes first, because the buttons,
// toggles, sliders and input fields report through listeners of the same kind. The control tests
// then cover when input is refused, which calls notify, and how values are limited. The last tests
// use the engine fixture instead, since resources are looked up in its content folder.
TEST(EventTest, AnActionMayClearItsListAndActionsAddedMeanwhileWaitForTheNextRun) {
  engine::Event<int> event;
  std::vector<int> seen;
  event.AddListener([&](int value) {
    seen.push_back(value);
    // Clears the list while it is being run. The second action still gets its turn in this round,
    // hence the 10, and the one added below first runs in the next round, where it alone is left
    // and records -2.
    event.RemoveAllListeners();
    event.AddListener([&](int later) { seen.push_back(-later); });
  });
  event.AddListener([&](int value) { seen.push_back(value * 10); });
  event.Invoke(1);
  event.Invoke(2);
  EXPECT_THAT(seen, ElementsAre(1, 10, -2));
}

TEST(EventTest, AnActionTiedToSomethingGoneNeitherRunsNorStays) {
  engine::Event<int> event;
  std::vector<int> heard;
  bool screenAlive = true;
  for (int visit = 0; visit < 3; ++visit) {
    // Each visit of a screen listens again; the earlier visits' screens are gone by then.
    screenAlive = false;
    // The three conditions read the same flag, which is true again by the time the event runs, so
    // stale entries must be dropped here, while it is false. The new entry has to be kept although
    // its own condition is false at this moment.
    event.AddListenerWhile([&screenAlive] { return screenAlive; }, [&heard](int value) { heard.push_back(value); });
    screenAlive = true;
  }
  event.Invoke(7);
  EXPECT_EQ(heard, std::vector<int>{7}) << "the visit on screen hears it once";
  EXPECT_EQ(event.size(), 1u) << "no trail of the earlier visits";
  screenAlive = false;
  event.Invoke(8);
  EXPECT_EQ(heard, std::vector<int>{7});
  // Running the event also drops entries whose condition no longer holds, even if nothing is added
  // afterwards.
  EXPECT_EQ(event.size(), 0u);
}

TEST(ButtonTest, ClicksOnlyWhenItCanBeUsed) {
  engine::Element panel("panel");
  auto& button = panel.AddChild("btnOk").AddComponent<engine::Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  EXPECT_TRUE(button.Click());
  button.interactable = false;
  EXPECT_FALSE(button.Click());
  button.interactable = true;
  panel.SetActive(false);
  // The button itself is still active; a hidden parent is enough to refuse the click.
  EXPECT_FALSE(button.Click());
  EXPECT_EQ(clicks, 1);
}

class ToggleGroupTest : public ::testing::Test {
 protected:
  // Links each toggle both ways: the toggle points to its group and the group lists the toggle.
  // The elements under panel own the toggles, so the list holds plain pointers.
  ToggleGroupTest() {
    for (int i = 0; i < 3; ++i) {
      auto& toggle = panel.AddChild("tgl" + std::to_string(i)).AddComponent<engine::Toggle>();
      toggle.group = &group;
      // Records the toggle's number and its new state, so 1+ means that toggle 1 went on.
      toggle.onValueChanged.AddListener([this, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
      group.toggles.push_back(&toggle);
    }
  }
  // The index isn't checked, so it must be 0, 1 or 2.
  engine::Toggle& At(int i) { return *group.toggles[static_cast<std::size_t>(i)]; }

  engine::Element panel{"panel"};
  // Declared after panel, because it refers to a component living on it.
  engine::ToggleGroup& group = panel.AddComponent<engine::ToggleGroup>();
  std::vector<std::string> changes;
};

TEST_F(ToggleGroupTest, TurningOneOnTurnsTheOthersOff) {
  // Sets the starting state silently, so changes holds only what the click causes. The toggle that
  // goes off reports before the one that goes on.
  At(0).SetIsOnWithoutNotify(true);
  EXPECT_TRUE(At(1).Click());
  EXPECT_FALSE(At(0).isOn());
  EXPECT_TRUE(At(1).isOn());
  EXPECT_THAT(changes, ElementsAre("0-", "1+"));
}

TEST_F(ToggleGroupTest, PressingTheOneThatIsOnChangesNothingUnlessTheGroupAllowsIt) {
  At(2).SetIsOn(true);
  // Removes the 2+ from the setup line above.
  changes.clear();
  // The click is accepted although nothing changes: the result tells whether the press was taken,
  // not whether the state moved.
  EXPECT_TRUE(At(2).Click());
  EXPECT_TRUE(At(2).isOn());
  EXPECT_THAT(changes, ElementsAre());
  group.allowSwitchOff = true;
  At(2).Click();
  EXPECT_FALSE(At(2).isOn());
  EXPECT_THAT(changes, ElementsAre("2-"));
}

TEST(SliderTest, ValuesStayInRangeAndOnlyChangesNotify) {
  engine::Element element("sldVolume");
  auto& slider = element.AddComponent<engine::Slider>();
  std::vector<float> seen;
  slider.onValueChanged.AddListener([&](float value) { seen.push_back(value); });
  // 2 is limited to 1, which notifies once. Setting 1 again is no change, and -1 becomes 0 without
  // notice. With the later slide refused, a single 1 is recorded.
  slider.SetValue(2);
  slider.SetValue(1);
  slider.SetValueWithoutNotify(-1);
  EXPECT_EQ(slider.value(), 0);
  slider.interactable = false;
  EXPECT_FALSE(slider.Slide(0.5f));
  EXPECT_THAT(seen, ElementsAre(1.0f));
}

struct LimitCase {
  const char* name;
  // Counted in characters, not bytes; zero means no limit.
  std::size_t limit;
  const char* typed;
  const char* kept;
};

class InputLimitTest : public ::testing::TestWithParam<LimitCase> {};

// The limit counts characters as a player sees them, and never cuts one in half.
TEST_P(InputLimitTest, KeepsAtMostTheLimitOfCharacters) {
  engine::Element element("inputName");
  auto& field = element.AddComponent<engine::InputField>();
  field.characterLimit = GetParam().limit;
  field.SetText(GetParam().typed);
  EXPECT_EQ(field.text(), GetParam().kept);
  // The silent setter must apply the limit as well, not only the one that notifies.
  field.SetTextWithoutNotify(GetParam().typed);
  EXPECT_EQ(field.text(), GetParam().kept);
}

// An accented letter has two bytes, so a limit of 4 keeps five bytes of the third name. The
// literal with the three-byte character is split before cd, because c and d are hexadecimal digits
// and would be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(Ui, InputLimitTest,
                         ::testing::Values(LimitCase{"NoLimit", 0, "Ada Lovelace", "Ada Lovelace"},
                                           LimitCase{"Plain", 3, "abcdef", "abc"},
                                           LimitCase{"WithinTheLimit", 10, "abc", "abc"},
                                           LimitCase{"AccentsCountOnce", 4, "Jos\xC3\xA9\xC3\xA9\xC3\xA9", "Jos\xC3\xA9"},
                                           LimitCase{"AWideCharacterCountsOnce", 3, "ab\xE2\x82\xAC" "cd", "ab\xE2\x82\xAC"},
                                           LimitCase{"FourByteCharacters", 1, "\xF0\x9F\x83\x8F\xF0\x9F\x83\x8F", "\xF0\x9F\x83\x8F"}),
                         CaseName());

TEST(InputFieldTest, TypingNotifiesAndEndsTheEditUnlessHidden) {
  engine::Element element("inputMail");
  auto& field = element.AddComponent<engine::InputField>();
  std::vector<std::string> seen;
  field.onValueChanged.AddListener([&](const std::string& text) { seen.push_back("changed " + text); });
  field.onEndEdit.AddListener([&](const std::string& text) { seen.push_back("ended " + text); });
  // One call to Type stands for a whole edit: the change is reported first, then its end. Once
  // hidden, the field refuses the text and keeps the old one.
  EXPECT_TRUE(field.Type("a@b.c"));
  element.SetActive(false);
  EXPECT_FALSE(field.Type("x@y.z"));
  EXPECT_THAT(seen, ElementsAre("changed a@b.c", "ended a@b.c"));
  EXPECT_EQ(field.text(), "a@b.c");
}

TEST(InputFieldTest, APasswordShowsMasked) {
  engine::Element element("inputPassword");
  auto& field = element.AddComponent<engine::InputField>();
  field.contentType = engine::InputContent::Password;
  field.SetText("secret");
  engine::Description description;
  field.DescribeVisible(description);
  // Six letters show as six asterisks. The mask is applied in the description, which is what gets
  // displayed.
  EXPECT_THAT(description, ElementsAre(std::pair<std::string, std::string>("input", "******")));
}

using ResourcesTest = EngineTest;

TEST_F(ResourcesTest, TextResourcesAreFoundByNamePath) {
  WriteFile("strings/bundlestring_en.txt", "HOME_BTN_SHOP=Shop\n");
  // The path is given without its extension, and the name in the result is only the last part of
  // it. A missing file gives an empty optional, not an error.
  const auto text = engine::Resources::LoadText("strings/bundlestring_en");
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(text->name, "bundlestring_en");
  EXPECT_EQ(text->text, "HOME_BTN_SHOP=Shop\n");
  EXPECT_FALSE(engine::Resources::LoadText("strings/missing").has_value());
}

TEST_F(ResourcesTest, ImagesAreFilesUnderTheContentFolder) {
  // The content isn't a real picture: these calls only look for the file and build its path,
  // adding the images folder and the .png ending.
  WriteFile("images/cards/animal3.png", "png");
  EXPECT_TRUE(engine::Resources::ImageExists("cards/animal3"));
  EXPECT_EQ(engine::Resources::ImageFile("cards/animal3"), (contentDir / "images/cards/animal3.png").string());
  EXPECT_FALSE(engine::Resources::ImageExists("cards/nothing-of-the-kind"));
}

}  // namespace
}  // namespace enginetest
