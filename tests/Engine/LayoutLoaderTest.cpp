// Layout files: element trees with their components and behaviours, prefabs included by name,
// and the content errors a layout can hold.
#include <gmock/gmock.h>

#include <string>

#include "Engine/Audio/AudioSource.h"
#include "Engine/EngineTestFixture.h"
#include "Engine/Layout/BehaviourRegistry.h"
#include "Engine/Layout/LayoutResources.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/InputField.h"
#include "Engine/Ui/ScrollList.h"
#include "Engine/Ui/Slider.h"
#include "Engine/Ui/Text.h"
#include "Engine/Ui/Toggle.h"

namespace enginetest {
namespace {

using engine::Color;
using engine::LayoutError;
using engine::LayoutLoader;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// An empty behaviour is enough here: a layout names it as a string, and the test then looks it up
// on the root by its type.
class LayoutProbe : public engine::Behaviour {};

class LayoutLoaderTest : public EngineTest {
 protected:
  // The name must be registered before a layout that uses it loads, because the loader resolves
  // "behaviour" by this string. "NoSuchClass" in the error cases is left unregistered for the same
  // reason.
  LayoutLoaderTest() { engine->behaviours().Register<LayoutProbe>("LayoutProbe"); }

  // The message of the LayoutError that loading the screen raises; "" when it loads.
  std::string LoadFailure(const std::string& name) {
    // Just LayoutError is caught. An exception of another type leaves this method and fails the
    // test, so the error cases check the type of the error as well as its text.
    try {
      LayoutLoader::LoadScreen(name);
    } catch (const LayoutError& error) {
      return error.what();
    }
    // Each error case expects a non-empty fragment, so a layout that loads when it should not
    // returns "" here and fails the HasSubstr check.
    return "";
  }
};

TEST_F(LayoutLoaderTest, BuildsTheTreeWithItsComponentsAndPrefabs) {
  // The prefab has a name, a size and a child of its own, but no position. The node that includes
  // it sets a name and a position and no size, so the checks at the end can tell which side each
  // value came from.
  WritePrefab("Dialog", R"({
    "name": "dialog", "size": [400, 300],
    "children": [{"name": "btnOk", "pos": [0, -100], "button": {}}]
  })");
  // The whole raw string goes to the loader, the comment line among the children included, so this
  // also tests that the parser skips such comments. The root's "name" differs from the file's on
  // purpose.
  WriteLayout("Home", R"({
    "name": "WhateverTheFileSays", "behaviour": "LayoutProbe", "size": [1280, 720],
    "resources": {"table": "tables/missions", "list": ["strings/a", "strings/b"]},
    "children": [
      {"name": "logo", "pos": [10, 20], "size": [100, 50], "pivot": [0, 1], "active": false,
       "image": {"path": "ui/logo", "color": "#10203040", "radius": 8, "raycast": true, "fill": 0.5}},
      // Comments are allowed: designers annotate layouts.
      {"name": "title", "text": {"value": "Pairly", "size": 40, "bold": true, "color": "#FFFFFF", "align": "left"}},
      {"name": "btnPlay", "button": {"interactable": false}},
      {"name": "tglMusic", "toggle": {"isOn": true}},
      {"name": "sldVolume", "slider": {"min": 0, "max": 10, "value": 4}},
      {"name": "inputMail", "input": {"placeholder": "mail", "limit": 40, "content": "email"}},
      {"name": "list", "scroll": {"axis": "horizontal"}, "children": [{"name": "content"}]},
      {"name": "music", "audio": {"clip": "music/theme", "loop": true}},
      {"prefab": "Dialog", "name": "popupQuit", "pos": [5, 6]}
    ]
  })");
  const auto root = LayoutLoader::LoadScreen("Home");
  EXPECT_EQ(root->name(), "Home");  // a screen's root carries the screen's name
  EXPECT_NE(root->GetComponent<LayoutProbe>(), nullptr);
  // Keys under "resources" end up in one component on the root. A single string and an array are
  // both read as a list: "table" gives a list of one path, "list" a list of two.
  const auto* resources = root->GetComponent<engine::LayoutResources>();
  ASSERT_NE(resources, nullptr);
  ASSERT_NE(resources->Find("list"), nullptr);
  EXPECT_THAT(*resources->Find("list"), ElementsAre("strings/a", "strings/b"));
  ASSERT_NE(resources->Find("table"), nullptr);
  EXPECT_THAT(*resources->Find("table"), ElementsAre("tables/missions"));
  // An unknown key gives null and not an empty list, so a caller has to test the pointer before
  // reading it.
  EXPECT_EQ(resources->Find("missing"), nullptr);

  const engine::Element& logo = *root->Find("logo");
  EXPECT_EQ(logo.localPosition, (engine::Vec2{10, 20}));
  EXPECT_EQ(logo.size, (engine::Vec2{100, 50}));
  EXPECT_EQ(logo.pivot, (engine::Vec2{0, 1}));
  // Find returned this element although its layout says "active": false, so a lookup by name
  // reaches inactive elements too.
  EXPECT_FALSE(logo.activeSelf());
  const auto& image = *logo.GetComponent<engine::Image>();
  EXPECT_EQ(image.path, "ui/logo");
  // Eight hex digits are read as four pairs in the order written: "#10203040" gives 0x10, 0x20,
  // 0x30, 0x40.
  EXPECT_EQ(image.color, (Color{0x10, 0x20, 0x30, 0x40}));
  // Layout keys are shorter than the fields they fill: "radius" sets cornerRadius, "raycast" sets
  // raycastTarget and "fill" sets fillAmount.
  EXPECT_FLOAT_EQ(image.cornerRadius, 8);
  EXPECT_TRUE(image.raycastTarget);
  EXPECT_FLOAT_EQ(image.fillAmount, 0.5f);

  const auto& title = *root->Find("title")->GetComponent<engine::Text>();
  EXPECT_EQ(title.text, "Pairly");
  EXPECT_FLOAT_EQ(title.fontSize, 40);
  EXPECT_TRUE(title.bold);
  // Six digits leave the fourth channel out, and it then becomes 255.
  EXPECT_EQ(title.color, (Color{255, 255, 255, 255}));
  EXPECT_EQ(title.align, engine::TextAlign::Left);

  EXPECT_FALSE(root->Find("btnPlay")->GetComponent<engine::Button>()->interactable);
  EXPECT_TRUE(root->Find("tglMusic")->GetComponent<engine::Toggle>()->isOn());
  const auto& slider = *root->Find("sldVolume")->GetComponent<engine::Slider>();
  EXPECT_FLOAT_EQ(slider.maxValue, 10);
  // The value stays in the slider's own range: 4 of 0 to 10 reads back as 4, not as the fraction
  // 0.4.
  EXPECT_FLOAT_EQ(slider.value(), 4);
  const auto& input = *root->Find("inputMail")->GetComponent<engine::InputField>();
  EXPECT_EQ(input.placeholder, "mail");
  EXPECT_EQ(input.characterLimit, 40u);
  EXPECT_EQ(input.contentType, engine::InputContent::Email);
  EXPECT_EQ(root->Find("list")->GetComponent<engine::ScrollList>()->axis, engine::ScrollAxis::Horizontal);
  const auto& music = *root->Find("music")->GetComponent<engine::AudioSource>();
  EXPECT_EQ(music.clip, "music/theme");
  EXPECT_TRUE(music.loop);

  // The including node's values win over the prefab's; the prefab brings the rest.
  const engine::Element& popup = *root->Find("popupQuit");
  // The position comes from the including node and the size from the prefab, since that node gives
  // none.
  EXPECT_EQ(popup.localPosition, (engine::Vec2{5, 6}));
  EXPECT_EQ(popup.size, (engine::Vec2{400, 300}));
  EXPECT_NE(popup.Find("btnOk")->GetComponent<engine::Button>(), nullptr);
  // The including node's name replaced the prefab's own, so nothing in the tree answers to
  // "dialog" any more.
  EXPECT_EQ(root->Find("dialog"), nullptr);
}

// A prefab loaded directly keeps the name written in its file, whereas a screen's root takes the
// name it was loaded by.
TEST_F(LayoutLoaderTest, APrefabLoadsOnItsOwn) {
  WritePrefab("Entry", R"({"name": "entry", "children": [{"name": "txtName", "text": {"value": "x"}}]})");
  const auto entry = LayoutLoader::LoadPrefab("Entry");
  EXPECT_EQ(entry->name(), "entry");
  EXPECT_EQ(entry->Find("txtName")->GetComponent<engine::Text>()->text, "x");
}

struct ErrorCase {
  const char* name;
  // An empty string means that no file is written at all, which is how the missing file is tested.
  const char* layout;  // the screen "Bad"
  const char* says;    // part of the message
};

// TEST_P needs both parts: the fixture with its helpers, and the interface that supplies
// GetParam().
class LayoutErrorTest : public LayoutLoaderTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(LayoutErrorTest, IsALayoutErrorThatSaysWhatIsWrong) {
  // This prefab includes itself, so a loader that just followed the names would never finish. The
  // case "PrefabIncludingItself" expects an error that names the prefab instead.
  WritePrefab("Loop", R"({"name": "loop", "children": [{"prefab": "Loop"}]})");
  if (*GetParam().layout) WriteLayout("Bad", GetParam().layout);
  // A fragment is compared, not the whole message, so the wording around it may change without
  // touching these cases.
  EXPECT_THAT(LoadFailure("Bad"), HasSubstr(GetParam().says));
}

// Several colours are one step from valid. "1234567" has the length of "#" and six digits but no
// hash. "#+1+2+3" and "# 1 2 3" split into pairs such as "+1" and " 1", which C's number parsers
// accept, so each character has to be checked as a hex digit. The limit -1e30 lies far outside any
// integer type, so its range must be checked before it is converted. CaseName() supplies the test
// names, which GoogleTest requires to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutErrorTest,
    ::testing::Values(
        ErrorCase{"MissingFile", "", "layout file not found"},
        ErrorCase{"NotJson", R"({"name": "Bad", )", "not valid JSON"},
        ErrorCase{"UnknownBehaviour", R"({"name": "Bad", "children": [{"name": "x", "behaviour": "NoSuchClass"}]})",
                  "unknown behaviour \"NoSuchClass\""},
        ErrorCase{"ElementWithoutName", R"({"name": "Bad", "children": [{"pos": [1, 2]}]})", "has no name"},
        ErrorCase{"NameNotText", R"({"name": "Bad", "children": [{"name": 7}]})", "name"},
        ErrorCase{"PositionNotAPair", R"({"name": "Bad", "children": [{"name": "x", "pos": 3}]})", "\"x\""},
        ErrorCase{"MissingPrefab", R"({"name": "Bad", "children": [{"prefab": "Nowhere"}]})", "Nowhere"},
        ErrorCase{"PrefabNameNotText", R"({"name": "Bad", "children": [{"prefab": 3}]})", "prefab"},
        ErrorCase{"PrefabIncludingItself", R"({"name": "Bad", "children": [{"prefab": "Loop"}]})", "Loop"},
        ErrorCase{"ColourNotHex", R"({"name": "Bad", "image": {"color": "#GG0000"}})", "#GG0000"},
        ErrorCase{"ColourPartlyHex", R"({"name": "Bad", "image": {"color": "#12345Z"}})", "#12345Z"},
        ErrorCase{"ColourWithoutHash", R"({"name": "Bad", "image": {"color": "1234567"}})", "1234567"},
        ErrorCase{"ColourWithSign", R"({"name": "Bad", "text": {"color": "#+1+2+3"}})", "#+1+2+3"},
        ErrorCase{"ColourWithSpace", R"({"name": "Bad", "text": {"color": "# 1 2 3"}})", "# 1 2 3"},
        ErrorCase{"ColourTooShort", R"({"name": "Bad", "image": {"color": "#FFF"}})", "#FFF"},
        ErrorCase{"ColourNotText", R"({"name": "Bad", "image": {"color": 255}})", "Bad"},
        ErrorCase{"StackAxisUnknown", R"({"name": "Bad", "children": [{"name": "row", "stack": {"axis": "diagonal"}}]})",
                  "\"row\": axis must be horizontal|vertical: diagonal"},
        ErrorCase{"StackAlignUnknown", R"({"name": "Bad", "stack": {"align": "middle"}})", "align must be start|center|end"},
        ErrorCase{"GridSpacingNegative", R"({"name": "Bad", "grid": {"spacing": -0.1}})", "spacing must not be negative"},
        ErrorCase{"GridPaddingNotANumber", R"({"name": "Bad", "grid": {"padding": "wide"}})", "Bad"},
        ErrorCase{"GridAndStack", R"({"name": "Bad", "grid": {}, "stack": {}})", "a grid or a stack, not both"},
        ErrorCase{"InputLimitFarBelowZero", R"({"name": "Bad", "input": {"limit": -1e30}})", "limit must be a whole number"},
        ErrorCase{"InputLimitAFraction", R"({"name": "Bad", "input": {"limit": 2.5}})", "limit must be a whole number"}),
    CaseName());

}  // namespace
}  // namespace enginetest
