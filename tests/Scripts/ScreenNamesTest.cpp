// Every screen the game's code and layouts name is one the game registers, unless it is named
// only where its button stays switched off while the build lacks it. A name nobody registered
// used to end the game the moment a player asked for it.
//
// The rule, in the code's own terms (src/Scripts and src/Vastion, comments left out):
//  1. A navigation call given a screen's name (GoToScene, OnButtonChangeScene, LoadScene,
//     LoadSceneAsync) names a registered screen.
//  2. Gaia::BindSceneButton may name a screen of the game that this build does not have yet: it
//     switches the button off until that screen is registered. It names nothing else.
//  3. Any other text in the code that is one of the game's screen names (a name kept for a
//     later navigation, as in `next = "Home"`) names a registered screen.
//  4. A screen layout, content/layouts/NAME.json, is a registered screen whose root is NAME.
// "Registered" is what RegisterScreens gives the engine, as the game itself starts in a cheat build.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scripts/Screens.h"
#include "Support/CodeLiterals.h"
#include "Support/GameEngineFixture.h"

namespace pairly {
namespace {

namespace fs = std::filesystem;

// The screens of the whole game, those still to come included.
const std::set<std::string> GameScreens = {
    "FirstLoading", "Loading", "APCampaign",  "Home",        "Campaign",     "Freeplay",
    "Event",        "RewardsClaim", "Shop",   "Profile",     "ChangeAPSettings", "DailyReward", "DailyChallenge",
    "Achievements", "Settings",  "Support",   "About",       "Cheats",
};
const std::set<std::string> NavigationCalls = {"GoToScene", "OnButtonChangeScene", "LoadScene", "LoadSceneAsync"};
const std::string GuardedBinding = "BindSceneButton";

using testsupport::Literal;
using testsupport::StringLiterals;

// What breaks the rule in one file, one line each ("file:line: ...").
std::vector<std::string> Violations(const std::string& file, const std::string& code,
                                    const std::set<std::string>& registered) {
  std::vector<std::string> violations;
  for (const Literal& literal : StringLiterals(code)) {
    const std::string where = file + ":" + std::to_string(literal.line) + ": \"" + literal.text + "\" ";
    const bool isRegistered = registered.contains(literal.text);
    if (NavigationCalls.contains(literal.call)) {
      if (!isRegistered) violations.push_back(where + "is asked of " + literal.call + " but no screen of that name is registered");
    } else if (literal.call == GuardedBinding) {
      if (!GameScreens.contains(literal.text)) violations.push_back(where + "is bound to a button but is none of the game's screens");
    } else if (GameScreens.contains(literal.text) && !isRegistered) {
      violations.push_back(where + "names a screen this build does not register, outside " + GuardedBinding);
    }
  }
  return violations;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ScreenNamesTest : public testsupport::GameEngineFixture {
 protected:
  // What the game registers as it starts, in a cheat build (the shipped build leaves the cheat
  // screens out; CheatsScreenTest holds it to that).
  std::set<std::string> Registered() {
    RegisterScreens(*engine, *context);
    RegisterCheatScreens(*engine);
    const auto names = engine->screens().Names();
    return {names.begin(), names.end()};
  }
  static fs::path Root() { return fs::path(PAIRLY_CONTENT_DIR).parent_path(); }
};

TEST_F(ScreenNamesTest, TheGamesCodeNamesOnlyRegisteredScreensOrBindsTheirButtonsOff) {
  const auto registered = Registered();
  ASSERT_TRUE(registered.contains("Home"));
  std::vector<std::string> violations;
  std::size_t files = 0;
  for (const char* layer : {"src/Scripts", "src/Vastion"}) {
    for (const auto& entry : fs::recursive_directory_iterator(Root() / layer)) {
      const auto extension = entry.path().extension();
      if (extension != ".cpp" && extension != ".h") continue;
      ++files;
      const std::string file = fs::relative(entry.path(), Root()).string();
      for (auto& violation : Violations(file, ReadFile(entry.path()), registered)) violations.push_back(violation);
    }
  }
  EXPECT_GT(files, 20u);
  EXPECT_THAT(violations, ::testing::IsEmpty());
}

TEST_F(ScreenNamesTest, EveryScreenLayoutIsARegisteredScreenOfItsOwnName) {
  const auto registered = Registered();
  for (const auto& entry : fs::directory_iterator(Root() / "content" / "layouts")) {
    if (entry.path().extension() != ".json") continue;
    const std::string name = entry.path().stem().string();
    SCOPED_TRACE(entry.path().string());
    EXPECT_TRUE(registered.contains(name));
    const auto layout = nlohmann::json::parse(ReadFile(entry.path()), nullptr, false);
    ASSERT_TRUE(layout.is_object());
    EXPECT_EQ(layout.value("name", ""), name);
  }
}

// The rule itself, on small pieces of code, with "Home" and "Loading" registered.
struct CodeCase {
  const char* name;
  const char* code;
  std::vector<std::string> violations;  // the texts reported, in order
};

class ScreenNamesRuleTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ScreenNamesRuleTest, ReportsWhatNamesAScreenNobodyRegistered) {
  std::vector<std::string> texts;
  for (const auto& violation : Violations("Piece.cpp", GetParam().code, {"Home", "Loading"})) {
    texts.push_back(violation.substr(0, violation.find("\" ") + 1));
  }
  std::vector<std::string> expected;
  for (const auto& text : GetParam().violations) expected.push_back("Piece.cpp:" + text);
  EXPECT_EQ(texts, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, ScreenNamesRuleTest,
    ::testing::Values(
        CodeCase{"RegisteredTarget", "gaia.OnButtonChangeScene(\"Loading\");\nGoToScene(\"Home\");", {}},
        CodeCase{"ScreenStillToCome", "gaia.OnButtonChangeScene(\"Shop\");", {"1: \"Shop\""}},
        CodeCase{"NameOfNoScreenAtAll", "\n\nGaia::Instance()->GoToScene(\"Shopp\");", {"3: \"Shopp\""}},
        CodeCase{"WrappedInAString", "engine.LoadSceneAsync(std::string(\"Event\"));", {"1: \"Event\""}},
        CodeCase{"BoundOffUntilItComes", "gaia.BindSceneButton(btnShop, \"Shop\", [this] { OnRedirectPopupNEC(); });", {}},
        CodeCase{"BoundToNoScreenAtAll", "gaia.BindSceneButton(btnShop, \"Shopp\");", {"1: \"Shopp\""}},
        CodeCase{"KeptForLater", "const char* next = \"Shop\";\nLoadSceneAsync(next);", {"1: \"Shop\""}},
        CodeCase{"InsideTheActionOfABinding", "gaia.BindSceneButton(b, \"Home\", [] {\n  Go(\"Shop\");\n  x = \"Event\";\n});",
                 {"2: \"Shop\"", "3: \"Event\""}},
        CodeCase{"InComments", "// leads to \"Shop\" one day\n/* and \"Event\"\n */ GoToScene(\"Home\");", {}},
        CodeCase{"QuoteInACharacter", "char q = '\"'; GoToScene(\"Shop\");", {"1: \"Shop\""}},
        CodeCase{"OtherTexts", "context->hermes().GetString(\"HOME_BTN_SHOP\");", {}}),
    [](const ::testing::TestParamInfo<CodeCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace pairly
