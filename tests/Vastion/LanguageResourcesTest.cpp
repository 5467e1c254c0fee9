// Checks the four shipped language resources: the loader trusts them (a line without "=", a
// repeated key or a text cut at a second "=" shows up only as a wrong or empty caption on screen),
// so their shape, their common key set and their placeholders are checked here instead.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Support/CodeLiterals.h"

namespace {

// Each name is used four ways: as the file stem in ResourcePath, as the key of the Resources map,
// as the parameter of the LanguageResource tests and as the last part of their test names. Adding
// a language here is enough to have it loaded and run through both the per-language and the
// cross-language checks.
constexpr const char* kResourceNames[] = {"bundlestring_en", "bundlestring_in", "bundlestring_it",
                                          "bundlestring_sp"};
// Must be one of kResourceNames, because Resources() holds only those and at() throws
// std::out_of_range for another name.
constexpr const char* kReferenceResource = "bundlestring_en";

namespace fs = std::filesystem;

// Every key the game looks up, gathered from the code and the content rather than copied here:
//  1. a key (capitals, digits, '_') handed to a lookup: Hermes's own (GetString, GetStringOr,
//     SetLocalized, SetLocalizedChild) or a screen's wrapper around one (kLookups), with the
//     placeholders the lookup fills in ({0} for one value, {0}{1} for two, none for the others);
//  2. a key outside any call in a file that looks texts up, or in the events' table of seasons:
//     tables of keys, a key picked by a condition, a key a function hands back;
//  3. a lookup of "PREFIX_" + an achievement's id: the prefix with each id of the achievements table;
//  4. the titles and contents the reminder table names;
//  5. the catalog's card backs, backgrounds and energy packs, which the stores title by item id.
// A key of rules 2 to 5 carries no placeholder unless kPlaceholdersOfKeysChosenElsewhere says so.
// Source files are src/Scripts, src/Vastion and the web program (its page notice), comments left out.

// Each lookup with the number of its arguments that come before the values it fills in (only
// GetString and GetStringOr take values; GetStringOr's second argument is its fallback text).
const std::map<std::string, int> kLookups = {{"GetString", 1},   {"GetStringOr", 2}, {"SetLocalized", 2},
                                             {"SetLocalizedChild", 3}, {"Localized", 1}, {"SetLabel", 2},
                                             {"Label", 2},       {"ShowAccountFailure", 3},
                                             {"GetPlural", 1}};
// Prefixes the game completes with a currency code of the title ("AMOUNT_" + "GD") rather than
// with an achievement's id.
const std::set<std::string> kCurrencyPrefixes = {"AMOUNT_"};
// Files of keys that look nothing up themselves.
const std::set<std::string> kKeyTables = {"src/Scripts/Managers/EventsManager.cpp"};
const std::set<std::string> kItemClassesTitledById = {"BackCard", "Background", "EnergyPack"};
// A key named away from its lookup is looked up with no values, except these: their lookup takes
// them from another function (AchievementUIV2::MilestoneKey) and fills in one.
const std::map<std::string, std::string> kPlaceholdersOfKeysChosenElsewhere = {
    {"ACHIEVEMENTS_MILES_ACH1", "{0}"}, {"ACHIEVEMENTS_MILES_ACH2", "{0}"}, {"ACHIEVEMENTS_MILES_ACH3", "{0}"},
    {"ACHIEVEMENTS_MILES_ACH4", "{0}"}, {"ACHIEVEMENTS_MILES_ACH5", "{0}"}};

struct RequiredKey {
  std::string where;         // where the game names it, for the failure message
  std::string placeholders;  // "{0}", "{0}{1}"; only when `known`
  bool known = false;
};
using RequiredKeys = std::map<std::string, RequiredKey>;

bool IsKey(const std::string& text) {
  if (text.empty() || text.front() < 'A' || text.front() > 'Z' || text.back() == '_') return false;
  if (text.find('_') == std::string::npos) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; });
}

bool IsKeyPrefix(const std::string& text) { return text.size() > 1 && text.back() == '_' && IsKey(text + "X"); }

void Require(RequiredKeys& keys, const std::string& key, const std::string& where, const std::string* placeholders = nullptr) {
  RequiredKey& required = keys.try_emplace(key, RequiredKey{where}).first->second;
  if (placeholders != nullptr && !required.known) {
    required.placeholders = *placeholders;
    required.known = true;
  }
}

// Rules 1 and 2 for one file; the prefixes of rule 3 are collected for the caller.
void RequireFromCode(const std::string& file, const std::string& code, bool keyTable, RequiredKeys& keys,
                     std::set<std::string>& prefixes) {
  const std::vector<testsupport::Literal> literals = testsupport::StringLiterals(code);
  bool looksUp = keyTable;
  for (std::size_t open = code.find('('); open != std::string::npos && !looksUp; open = code.find('(', open + 1)) {
    looksUp = kLookups.contains(testsupport::CallNameBefore(code, open));
  }
  for (const testsupport::Literal& literal : literals) {
    const std::string where = file + ":" + std::to_string(literal.line);
    if (kLookups.contains(literal.call) && IsKeyPrefix(literal.text)) prefixes.insert(literal.text);
    if (!IsKey(literal.text)) continue;
    if (const auto lookup = kLookups.find(literal.call); lookup != kLookups.end()) {
      const int values = literal.arguments - lookup->second;
      const std::string placeholders = values >= 2 ? "{0}{1}" : values == 1 ? "{0}" : "";
      Require(keys, literal.text, where, &placeholders);
    } else if (literal.call.empty() && looksUp) {
      Require(keys, literal.text, where);
    }
  }
}

fs::path Root() { return fs::path(PAIRLY_CONTENT_DIR).parent_path(); }

// The rows of a content table (`;` between fields, a header first), by column name.
std::vector<std::map<std::string, std::string>> TableRows(const fs::path& file) {
  std::vector<std::map<std::string, std::string>> rows;
  std::istringstream lines(testsupport::ReadSource(file));
  std::string line;
  std::vector<std::string> columns;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    std::vector<std::string> fields;
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ';');) fields.push_back(cell);
    if (columns.empty()) {
      columns = fields;
      continue;
    }
    std::map<std::string, std::string>& row = rows.emplace_back();
    for (std::size_t i = 0; i < columns.size() && i < fields.size(); ++i) row[columns[i]] = fields[i];
  }
  return rows;
}

RequiredKeys HarvestRequiredKeys() {
  RequiredKeys keys;
  std::set<std::string> prefixes;
  for (const char* layer : {"src/Scripts", "src/Vastion", "apps/pairly-web"}) {
    for (const auto& entry : fs::recursive_directory_iterator(Root() / layer)) {
      const auto extension = entry.path().extension();
      if (extension != ".cpp" && extension != ".h") continue;
      const std::string file = fs::relative(entry.path(), Root()).string();
      RequireFromCode(file, testsupport::ReadSource(entry.path()), kKeyTables.contains(file), keys, prefixes);
    }
  }
  for (const auto& achievement : TableRows(Root() / "content/tables/achievements.txt")) {
    for (const std::string& prefix : prefixes) {
      if (!kCurrencyPrefixes.contains(prefix)) Require(keys, prefix + achievement.at("ID"), "content/tables/achievements.txt");
    }
  }
  const std::string oneValue = "{0}";
  const auto currencies = nlohmann::json::parse(testsupport::ReadSource(Root() / "content/title/currencies.json"));
  for (const auto& currency : currencies) {
    for (const std::string& prefix : kCurrencyPrefixes) {
      if (prefixes.contains(prefix)) Require(keys, prefix + currency.at("Code").get<std::string>(), "content/title/currencies.json", &oneValue);
    }
  }
  for (const auto& reminder : TableRows(Root() / "content/tables/reminders.txt")) {
    for (const char* column : {"title", "content"}) Require(keys, reminder.at(column), "content/tables/reminders.txt");
  }
  const auto catalog = nlohmann::json::parse(testsupport::ReadSource(Root() / "content/title/catalogs/MainCatalog.json"));
  for (const auto& item : catalog.at("Items")) {
    if (kItemClassesTitledById.contains(item.value("ItemClass", ""))) {
      Require(keys, item.at("ItemId").get<std::string>(), "content/title/catalogs/MainCatalog.json");
    }
  }
  for (const auto& [key, placeholders] : kPlaceholdersOfKeysChosenElsewhere) Require(keys, key, "AchievementUIV2::MilestoneKey", &placeholders);
  // The rest are looked up away from where they are named, and with no values.
  for (auto& [key, required] : keys) required.known = true;
  return keys;
}

const RequiredKeys& Required() {
  static const RequiredKeys keys = HarvestRequiredKeys();
  return keys;
}

// A line split at its first '='. The text ends before a second '=', so "A=B=C" is kept as key "A"
// and text "B".
struct Entry {
  std::string key;
  std::string text;
  // Counted from 1, so that a failure message leads straight to the line in an editor.
  std::size_t line = 0;
};

// One resource as read from disk: its entries in file order and every rule a line breaks.
struct Resource {
  // Stays false when the file cannot be opened. An empty file is a different case: it is found,
  // has no entries and carries a problem.
  bool found = false;
  // Repeated keys are kept as separate entries, so the vector can hold more entries than there are
  // distinct keys.
  std::vector<Entry> entries;
  // Collected as strings instead of being asserted while loading, because the files are read once
  // and shared by several tests; IsWellFormed turns them into failures.
  std::vector<std::string> problems;

  // Linear search in file order, so the first entry wins when a key is repeated. The pointer
  // refers into entries and stays valid only while that vector is unchanged; null means the key is
  // absent.
  const Entry* Find(std::string_view key) const {
    for (const Entry& entry : entries) {
      if (entry.key == key) return &entry;
    }
    return nullptr;
  }
};

// For example, "bundlestring_en" becomes PAIRLY_CONTENT_DIR followed by
// "/strings/bundlestring_en.txt".
std::string ResourcePath(const std::string& name) {
  return std::string(PAIRLY_CONTENT_DIR) + "/strings/" + name + ".txt";
}

// Walks the text one sequence at a time: the lead byte gives the length, then the following bytes
// must be continuation bytes. For C3 A9, the lead C3 gives length 2 and A9 masked with C0 is 80,
// so the sequence is accepted. Empty text is valid.
bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    // Plain char may be signed; without the cast, bytes from 0x80 up could be negative and pass
    // the ASCII test below.
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    // C0 and C1 are refused because they could only start overlong forms, and leads above F4
    // because they would lie beyond U+10FFFF. A continuation byte in lead position, 80 to BF,
    // matches no branch and ends in the return false.
    if (lead < 0x80) length = 1;
    else if ((lead & 0xE0) == 0xC0 && lead >= 0xC2) length = 2;
    else if ((lead & 0xF0) == 0xE0) length = 3;
    else if ((lead & 0xF8) == 0xF0 && lead <= 0xF4) length = 4;
    else return false;
    // Catches a sequence cut off at the end of the text, and keeps the loop below from reading
    // past it.
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

// The placeholders a text carries.
std::set<std::string> Placeholders(std::string_view text) {
  // A set drops repeats and sorts, so "{1} of {0}, {0}" and "{0}{1}" give the same result.
  std::set<std::string> found;
  for (const char* placeholder : {"{0}", "{1}"}) {
    if (text.find(placeholder) != std::string_view::npos) found.insert(placeholder);
  }
  return found;
}

// A brace that is not part of {0} or {1} would reach the screen as it stands.
bool HasStrayBrace(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // substr shortens its result near the end of the text, so no separate length check is needed.
    if (text.substr(i, 3) == "{0}" || text.substr(i, 3) == "{1}") {
      // Together with the loop's own ++i this skips all three characters. In "{0}}" the scan
      // continues at index 3 and finds the extra brace there; "{2}" is already reported at its
      // opening brace.
      i += 2;
    } else if (text[i] == '{' || text[i] == '}') {
      return true;
    }
  }
  return false;
}

// The set's sorted order makes the string the same for equal sets, so tests can compare strings
// and get readable failure output, with "(none)" in place of an empty string.
std::string Describe(const std::set<std::string>& placeholders) {
  std::string out;
  for (const std::string& placeholder : placeholders) out += placeholder;
  return out.empty() ? "(none)" : out;
}

// An empty line or one without '=' stops here and leaves no entry. Other problems add up, and the
// entry is still recorded, so one line can report several faults and the key tests do not also
// call its key missing.
void CheckLine(const std::string& line, std::size_t number, Resource& resource,
               std::set<std::string>& seenKeys) {
  const std::string where = "line " + std::to_string(number) + ": ";
  // Returns void, which is what allows the "return problem(...)" form below in a void function.
  const auto problem = [&](const std::string& what) {
    resource.problems.push_back(where + what + " [" + line + "]");
  };
  if (line.empty()) return problem("empty line");
  if (line.find('\r') != std::string::npos) problem("carriage return (line ends must be LF only)");
  const std::size_t first = line.find('=');
  if (first == std::string::npos) return problem("no '='");
  if (line.find('=', first + 1) != std::string::npos) problem("second '=' (the text would be cut there)");
  const std::string key = line.substr(0, first);
  const std::string text = line.substr(first + 1);
  if (key.empty()) problem("empty key");
  if (key.find_first_of(" \t") != std::string::npos) problem("white space in the key");
  if (text.empty()) problem("empty text");
  // The emptiness test has to come first, since front() and back() are undefined on an empty
  // string.
  if (!text.empty() && (text.front() == ' ' || text.back() == ' ')) problem("text starts or ends with a space");
  // Tests the whole line, so bad bytes in the key are caught as well as those in the text.
  if (!IsValidUtf8(line)) problem("not valid UTF-8");
  if (HasStrayBrace(text)) problem("brace that is not {0} or {1}");
  // insert reports false in second when the key was already there. The set lives in LoadResource
  // and so spans one file.
  if (!seenKeys.insert(key).second) problem("repeated key " + key);
  // Without a second '=' find gives npos and substr keeps the whole text. With one, placeholders
  // after the cut count as absent: "K={0}=x{1}" is stored with the text "{0}".
  resource.entries.push_back({key, text.substr(0, text.find('=')), number});
}

Resource LoadResource(const std::string& name) {
  Resource resource;
  // Binary mode keeps carriage returns; on Windows, text mode would turn CRLF into LF and
  // CheckLine could not see them.
  std::ifstream file(ResourcePath(name), std::ios::binary);
  if (!file) return resource;
  resource.found = true;
  std::ostringstream buffer;
  buffer << file.rdbuf();
  const std::string content = buffer.str();

  std::set<std::string> seenKeys;
  std::size_t start = 0;
  std::size_t number = 1;
  while (start < content.size()) {
    const std::size_t end = content.find('\n', start);
    // The last line may lack a line feed; it then runs to the end, and start = stop + 1 ends the
    // loop.
    const std::size_t stop = end == std::string::npos ? content.size() : end;
    CheckLine(content.substr(start, stop - start), number, resource, seenKeys);
    start = stop + 1;
    ++number;
  }
  // The loop never runs for empty content, so without this line the file would count as well
  // formed.
  if (content.empty()) resource.problems.push_back("the resource is empty");
  return resource;
}

// Read once: every test below looks at the same four files.
const std::map<std::string, Resource>& Resources() {
  // Built on the first call and kept until the program ends, so references and Entry pointers
  // taken from it stay valid across tests.
  static const std::map<std::string, Resource> resources = [] {
    std::map<std::string, Resource> loaded;
    for (const char* name : kResourceNames) loaded.emplace(name, LoadResource(name));
    return loaded;
  }();
  return resources;
}

class LanguageResource : public ::testing::TestWithParam<const char*> {
 protected:
  // GetParam() is one of kResourceNames, the same list that fills the map, so at() finds it.
  const Resource& resource() const { return Resources().at(GetParam()); }
};

TEST_P(LanguageResource, IsWellFormed) {
  const Resource& res = resource();
  // An unreadable file has an empty problem list, so the loop below alone would let it pass.
  ASSERT_TRUE(res.found) << "cannot read " << ResourcePath(GetParam());
  // ADD_FAILURE does not stop the test, so one run lists every problem of the file.
  for (const std::string& problem : res.problems) ADD_FAILURE() << GetParam() << ", " << problem;
}

TEST_P(LanguageResource, HoldsEveryKeyTheGameLooksUpWithItsPlaceholders) {
  const Resource& res = resource();
  ASSERT_TRUE(res.found) << "cannot read " << ResourcePath(GetParam());
  for (const auto& [key, required] : Required()) {
    const Entry* entry = res.Find(key);
    if (entry == nullptr) {
      ADD_FAILURE() << GetParam() << " lacks " << key << ", which " << required.where << " looks up";
      continue;
    }
    if (!required.known) continue;
    EXPECT_EQ(Describe(Placeholders(entry->text)), Describe(Placeholders(required.placeholders)))
        << GetParam() << ", " << key << " (line " << entry->line << ") carries other placeholders than "
        << required.where << " fills in";
  }
}

// The keys are gathered from where the game names them, not from the resources: the code, the
// achievements and reminder tables and the catalog all give some.
TEST(LanguageResources, TheRequiredKeysComeFromTheCodeAndTheContent) {
  std::set<std::string> sources;
  for (const auto& [key, required] : Required()) sources.insert(required.where.substr(0, required.where.find(':')));
  for (const char* source : {"src/Scripts/Layouts/Home.cpp", "src/Scripts/Managers/EventsManager.cpp",
                             "content/tables/achievements.txt", "content/tables/reminders.txt",
                             "content/title/catalogs/MainCatalog.json"}) {
    EXPECT_TRUE(sources.contains(source)) << "no key gathered from " << source;
  }
  EXPECT_EQ(Required().at("RESULT_PAIRS").placeholders, "{0}{1}") << Required().at("RESULT_PAIRS").where;
}

// Rules 1 and 2 on small pieces of code.
struct CodeCase {
  const char* name;
  const char* code;
  std::vector<std::string> keys;  // "KEY" or "KEY {0}" when the placeholders are known, in key order
};

class RequiredKeysRuleTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(RequiredKeysRuleTest, GathersWhatTheCodeLooksUp) {
  RequiredKeys keys;
  std::set<std::string> prefixes;
  RequireFromCode("Piece.cpp", GetParam().code, false, keys, prefixes);
  std::vector<std::string> found;
  for (const auto& [key, required] : keys) found.push_back(required.known ? key + " " + Describe(Placeholders(required.placeholders)) : key);
  EXPECT_EQ(found, GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, RequiredKeysRuleTest,
    ::testing::Values(
        CodeCase{"PlainLookup", "Hermes::Instance()->GetString(\"HOME_BTN_SHOP\");", {"HOME_BTN_SHOP (none)"}},
        CodeCase{"OneValue", "hermes.GetString(\"CAMPAIGN_TIME\", Clock(t));", {"CAMPAIGN_TIME {0}"}},
        CodeCase{"TwoValues", "hermes.GetString(\"RESULT_PAIRS\", F(a, b), std::to_string(c));", {"RESULT_PAIRS {0}{1}"}},
        CodeCase{"APlural", "hermes.GetPlural(\"SHOP_PACKS\", count);", {"SHOP_PACKS {0}"}},
        CodeCase{"AFallbackIsNoValue", "hermes.GetStringOr(\"POPUP_BTN_OK\", \"OK\");", {"POPUP_BTN_OK (none)"}},
        CodeCase{"ALabel", "Hermes::SetLocalizedChild(btnBuy, \"label\", \"PROFILE_BTN_BUY\");", {"PROFILE_BTN_BUY (none)"}},
        CodeCase{"AScreensWrapper", "SetLabel(btnCampaign, \"HOME_BTN_CAMPAIGN\");", {"HOME_BTN_CAMPAIGN (none)"}},
        CodeCase{"ATableInAFileThatLooksUp", "const Row rows[] = {{1, \"ABOUT_TITLE\"}};\nGetString(row.key);", {"ABOUT_TITLE"}},
        CodeCase{"APickedKey", "const char* key = a ? \"SHOP_GOLD_EMPTY\" : \"SHOP_FREE_EMPTY\";\nSetLocalized(t, key);",
                 {"SHOP_FREE_EMPTY", "SHOP_GOLD_EMPTY"}},
        CodeCase{"NotAKeyOrNoLookup", "GetString(\"lower_case\"); Find(\"POPUP_NEC\"); GetString(\"SHOP_\" + id);", {}},
        CodeCase{"InComments", "// GetString(\"OLD_KEY\")\n/* \"OTHER_KEY\" */ GetString(\"NEW_KEY\");", {"NEW_KEY (none)"}}),
    [](const ::testing::TestParamInfo<CodeCase>& param) { return std::string(param.param.name); });

INSTANTIATE_TEST_SUITE_P(AllLanguages, LanguageResource, ::testing::ValuesIn(kResourceNames),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                           // Names the tests by resource instead of by index, for example
                           // AllLanguages/LanguageResource.IsWellFormed/bundlestring_it.
                           // GoogleTest accepts only unique names made of letters, digits and
                           // underscores here, which limits what kResourceNames can hold.
                           return std::string(param.param);
                         });

// Keys are compared with the reference in both directions, then by position. The reference is also
// compared with itself, which is harmless.
TEST(LanguageResources, AllLanguagesHoldTheSameKeysInTheSameOrder) {
  const Resource& reference = Resources().at(kReferenceResource);
  ASSERT_TRUE(reference.found);
  for (const char* name : kResourceNames) {
    const Resource& other = Resources().at(name);
    ASSERT_TRUE(other.found) << "cannot read " << ResourcePath(name);
    for (const Entry& entry : reference.entries) {
      EXPECT_NE(other.Find(entry.key), nullptr) << name << " lacks " << entry.key;
    }
    for (const Entry& entry : other.entries) {
      EXPECT_NE(reference.Find(entry.key), nullptr)
          << name << " has " << entry.key << " (line " << entry.line << "), which " << kReferenceResource << " lacks";
    }
    // The shorter list bounds the index; keys beyond it are left to the two loops above.
    const std::size_t common = std::min(reference.entries.size(), other.entries.size());
    for (std::size_t i = 0; i < common; ++i) {
      if (other.entries[i].key != reference.entries[i].key) {
        ADD_FAILURE() << name << " line " << other.entries[i].line << " holds " << other.entries[i].key
                      << " where " << kReferenceResource << " holds " << reference.entries[i].key;
        // One missing or moved key shifts those after it, so only the first difference is
        // reported. With A, B, C in the reference and A, C in the other, the report is C where B
        // is expected, and the loop stops.
        break;
      }
    }
  }
}

// Unlike the check against kRequiredKeys, this one takes its expectation from the reference text,
// so it also covers keys that the table does not list.
TEST(LanguageResources, EachKeyCarriesTheSamePlaceholdersInEveryLanguage) {
  const Resource& reference = Resources().at(kReferenceResource);
  ASSERT_TRUE(reference.found);
  for (const Entry& entry : reference.entries) {
    const auto expected = Placeholders(entry.text);
    for (const char* name : kResourceNames) {
      // A resource that could not be read has no entries, so its lookups give null and are
      // skipped; its absence is reported by the tests that assert found.
      const Entry* translated = Resources().at(name).Find(entry.key);
      if (translated == nullptr) continue;  // reported by the key-set test
      EXPECT_EQ(Describe(Placeholders(translated->text)), Describe(expected))
          << entry.key << " in " << name << " (line " << translated->line << ") differs from " << kReferenceResource;
    }
  }
}

}  // namespace
