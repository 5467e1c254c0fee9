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
#include "Support/EngineFixture.h"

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

// A string literal of the code and the call whose arguments it stands in directly.
struct Literal {
  std::string text;
  std::string call;  // "" outside any call's parentheses, or inside a block within them
  int line;
};

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == ':'; }

// The name just before an opening parenthesis at `open` ("OnButtonChangeScene" in
// `gaia.OnButtonChangeScene(`), without any namespace.
std::string CallNameBefore(const std::string& code, std::size_t open) {
  std::size_t end = open;
  while (end > 0 && std::isspace(static_cast<unsigned char>(code[end - 1])) != 0) --end;
  std::size_t begin = end;
  while (begin > 0 && IsNameChar(code[begin - 1])) --begin;
  std::string name = code.substr(begin, end - begin);
  if (const auto colons = name.rfind("::"); colons != std::string::npos) name = name.substr(colons + 2);
  return name;
}

// The string literals of C++ source, with the calls they are arguments of. Comments and
// character literals are skipped; a text wrapped in std::string(...) or std::string_view(...)
// counts as an argument of the call around that.
std::vector<Literal> StringLiterals(const std::string& code) {
  std::vector<Literal> found;
  std::vector<std::string> open;  // the calls (and blocks, as "{") around the current place
  int line = 1;
  auto innermostCall = [&open]() -> std::string {
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
      if (*it == "{") return "";
      if (*it != "string" && *it != "string_view") return *it;
    }
    return "";
  };
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '\n') {
      ++line;
    } else if (code.compare(i, 2, "//") == 0) {
      while (i < code.size() && code[i] != '\n') ++i;
      --i;
    } else if (code.compare(i, 2, "/*") == 0) {
      const std::size_t end = code.find("*/", i + 2);
      const std::size_t stop = end == std::string::npos ? code.size() : end + 2;
      line += static_cast<int>(std::count(code.begin() + static_cast<std::ptrdiff_t>(i),
                                          code.begin() + static_cast<std::ptrdiff_t>(stop), '\n'));
      i = stop - 1;
    } else if (c == '\'') {
      for (++i; i < code.size() && code[i] != '\''; ++i) {
        if (code[i] == '\\') ++i;
      }
    } else if (c == '"' && i > 0 && code[i - 1] == 'R') {
      const std::size_t paren = code.find('(', i);
      const std::string closing = ")" + code.substr(i + 1, paren - i - 1) + "\"";
      const std::size_t end = code.find(closing, paren);
      found.push_back({code.substr(paren + 1, end - paren - 1), innermostCall(), line});
      line += static_cast<int>(std::count(code.begin() + static_cast<std::ptrdiff_t>(i),
                                          code.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
      i = end + closing.size() - 1;
    } else if (c == '"') {
      std::string text;
      for (++i; i < code.size() && code[i] != '"'; ++i) {
        if (code[i] == '\\') ++i;
        text += code[i];
      }
      found.push_back({text, innermostCall(), line});
    } else if (c == '(') {
      open.push_back(CallNameBefore(code, i));
    } else if (c == '{') {
      open.push_back("{");
    } else if ((c == ')' || c == '}') && !open.empty()) {
      open.pop_back();
    }
  }
  return found;
}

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

class ScreenNamesTest : public testsupport::EngineFixture {
 protected:
  // What the game registers as it starts, in a cheat build (the shipped build leaves the cheat
  // screens out; CheatsScreenTest holds it to that).
  std::set<std::string> Registered() {
    RegisterScreens(*engine);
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
        CodeCase{"OtherTexts", "Hermes::Instance()->GetString(\"HOME_BTN_SHOP\");", {}}),
    [](const ::testing::TestParamInfo<CodeCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace pairly
