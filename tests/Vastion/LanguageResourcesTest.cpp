// Checks the four shipped language resources: the loader trusts them (a line without "=", a
// repeated key or a text cut at a second "=" shows up only as a wrong or empty caption on screen),
// so their shape, their common key set and their placeholders are checked here instead.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kResourceNames[] = {"bundlestring_en", "bundlestring_in", "bundlestring_it",
                                          "bundlestring_sp"};
constexpr const char* kReferenceResource = "bundlestring_en";

// Every key the game looks up, with the placeholders its lookup fills in.
struct RequiredKey {
  const char* key;
  const char* placeholders;
};

constexpr RequiredKey kRequiredKeys[] = {
    // Error popup and backend failures.
    {"PLAYFAB_ERROR_TITLE", ""},
    {"PLAYFAB_ERROR_RETRY", ""},
    {"PLAYFAB_ERROR_CONNECTION", ""},
    {"PLAYFAB_ERROR_INSUFFICIENT_FUNDS", ""},
    // Reminder titles and bodies named by the reminder table (reminder n uses PN_TITLE_n, PN_CONTENT_n).
    {"PN_TITLE_1", ""},
    {"PN_CONTENT_1", ""},
    {"PN_TITLE_2", ""},
    {"PN_CONTENT_2", ""},
    {"PN_TITLE_3", ""},
    {"PN_CONTENT_3", ""},
    {"PN_TITLE_4", ""},
    {"PN_CONTENT_4", ""},
    {"PN_TITLE_5", ""},
    {"PN_CONTENT_5", ""},
    // Event titles and details, chosen from the event type.
    {"EVENT_TITLE_GOLD_RUSH", ""},
    {"EVENT_DETAIL_GOLD_RUSH", ""},
    {"EVENT_TITLE_CHRISTMAS", ""},
    {"EVENT_DETAIL_CHRISTMAS", ""},
    {"EVENT_TITLE_EASTER", ""},
    {"EVENT_DETAIL_EASTER", ""},
    {"EVENT_TITLE_NEW_YEAR", ""},
    {"EVENT_DETAIL_NEW_YEAR", ""},
    {"EVENT_TITLE_CHINESE_NEW_YEAR", ""},
    {"EVENT_DETAIL_CHINESE_NEW_YEAR", ""},
    {"EVENT_TITLE_HALLOWEN", ""},
    {"EVENT_DETAIL_HALLOWEN", ""},
    {"EVENT_TITLE_VALENTINE", ""},
    {"EVENT_DETAIL_VALENTINE", ""},
    {"EVENT_TITLE_EARTH", ""},
    {"EVENT_DETAIL_EARTH", ""},
    {"EVENT_TITLE_OCEAN", ""},
    {"EVENT_DETAIL_OCEAN", ""},
    // Match popups.
    {"CAMPAIGN_LEVEL_INFO", ""},
    {"CAMPAIGN_PAIRS", "{0}"},
    {"CAMPAIGN_TIME", "{0}"},
    {"TUTORIAL_POPUP", ""},
    {"POPUP_AP_WIN", ""},
    {"POPUP_AP_EARN", ""},
    {"POPUP_AP_LOSE", ""},
    {"POPUP_AP_LOSE_DETAIL", ""},
    {"POPUP_BTN_YES", ""},
    {"POPUP_BTN_NO", ""},
    {"POPUP_BTN_CANCEL", ""},
    {"POPUP_BTN_OK", ""},
    {"POPUP_CONFIRMATION_EXIT", ""},
    {"POPUP_CONFIRMATION_EXIT_FREE", ""},
    // Result popup and balance bar.
    {"RESULT_PAIRS", "{0}{1}"},
    {"RESULT_ATTEMPTS", "{0}"},
    {"RESULT_TIME", "{0}"},
    {"BALANCE_ENERGY_FULL", ""},
    {"BALANCE_ENERGY_NEXT", "{0}"},
    {"CAMPAIGN_MISSION_TITLE", "{0}"},
    {"CAMPAIGN_ENERGY_COST", "{0}"},
    {"POPUP_NEC_TITLE", ""},
    {"POPUP_NEC_REDIRECT_SHOP", ""},
    {"POPUP_PAUSE_RESUME", ""},
    {"POPUP_PAUSE_QUIT", ""},
    // Agreement popup and legal links.
    {"BTN_AGREE", ""},
    {"BTN_EULA", ""},
    {"BTN_PP", ""},
    {"BTN_TOC", ""},
    {"AGREEMENT_TEXT", ""},
    // Home.
    {"HOME_BTN_CAMPAIGN", ""},
    {"HOME_BTN_EVENTS", ""},
    {"HOME_BTN_FREE_MODE", ""},
    {"HOME_BTN_PROFILE", ""},
    {"HOME_BTN_SETTINGS", ""},
    {"HOME_BTN_SHOP", ""},
    {"DAILY_REWARDS", ""},
    // The daily challenge: Home's button, its screen and its lines on the result.
    {"HOME_BTN_DAILY_CHALLENGE", ""},
    {"DAILY_TITLE", ""},
    {"DAILY_BOARD", "{0}"},
    {"DAILY_BEST", "{0}"},
    {"DAILY_NO_BEST", ""},
    {"DAILY_RANK", "{0}"},
    {"DAILY_NO_RANK", ""},
    {"DAILY_NEXT", "{0}"},
    {"DAILY_DAY_TURNS", ""},
    {"DAILY_TOP", ""},
    {"DAILY_AROUND", ""},
    {"DAILY_EMPTY", ""},
    {"DAILY_ROW", "{0}{1}"},
    {"DAILY_PLAYER_NAME", "{0}"},
    {"DAILY_PLAY", ""},
    {"DAILY_PLAY_AGAIN", ""},
    {"DAILY_RESULT_SENDING", ""},
    {"DAILY_RESULT_RANK", "{0}"},
    {"DAILY_RESULT_NEW_BEST", ""},
    {"DAILY_RESULT_NOT_BEST", "{0}"},
    {"DAILY_RESULT_FIRST", "{0}"},
    {"OFFLINE_MODE_WARNING", ""},
    // Campaign and free mode.
    {"CAMPAIGN_TITLE_STAGE", "{0}"},
    {"CAMPAIGN_BEST_TIME", "{0}"},
    {"FREE_MODE_EASY", ""},
    {"FREE_MODE_NORMAL", ""},
    {"FREE_MODE_HARD", ""},
    {"FREE_MODE_EASY_INFO", ""},
    {"FREE_MODE_NORMAL_INFO", ""},
    {"FREE_MODE_HARD_INFO", ""},
    {"FREE_MODE_BTN_PLAY", ""},
    // Events screen and its info popup.
    {"EVENT_TLE", ""},
    {"EVENT_SEASONAL", ""},
    {"EVENT_NO_EVENTS", ""},
    {"EVENT_ENDED_TITLE", ""},
    {"EVENT_ENDED_DESCRIPTION", ""},
    {"EVENT_DETAIL_INFO", ""},
    {"EVENT_DETAIL_LEVEL_INFO", ""},
    {"EVENT_DETAIL_MISSION_EVENT", ""},
    {"EVENT_DETAIL_REWARD", ""},
    {"EVENT_DETAIL_REWARD_BTN", ""},
    {"EVENT_DETAIL_CLAIM_BTN", ""},
    {"EVENT_DETAIL_WAS_CLAIMED", ""},
    {"EVENT_REMAINING_1", "{0}{1}"},
    {"EVENT_REMAINING_2", "{0}{1}"},
    {"POPUP_INFO_HELP", ""},
    {"POPUP_INFO_HELP_1", ""},
    {"POPUP_INFO_HELP_2", ""},
    {"POPUP_INFO_HELP_3", ""},
    {"POPUP_INFO_HELP_4", ""},
    {"POPUP_INFO_REWARDS", ""},
    // Reward choice.
    {"REWARDS_INFO_MANDATORY", ""},
    {"REWARDS_INFO_OPTIONAL", ""},
    {"REWARDS_POPUP_CONFIRMATION", ""},
    {"REWARDS_USE_NOW_BC", ""},
    {"REWARDS_USE_NOW_BG", ""},
    // Shop; the energy packs are titled by their catalog item id.
    {"SHOP_GOLD", ""},
    {"SHOP_ENERGY", ""},
    {"SHOP_FREE", ""},
    {"SHOP_CONTENT", "{0}"},
    {"SHOP_ADS_TITLE", ""},
    {"SHOP_ADS_WATCH", ""},
    {"SHOP_ADS_REWARD", "{0}"},
    {"SHOP_ADS_NO_REWARD", ""},
    {"SHOP_BOUGHT", "{0}"},
    {"SHOP_QUICK_BUY", ""},
    {"BUNDLE_GOLDS_1", ""},
    {"BUNDLE_GOLDS_2", ""},
    {"ENERGY_PACK_SMALL", ""},
    {"ENERGY_PACK_MEDIUM", ""},
    {"ENERGY_PACK_LARGE", ""},
    // Profile and cosmetics store; every card back and background is titled by its catalog item id.
    {"PROFILE_BACKGROUND", ""},
    {"PROFILE_BACK_CARD", ""},
    {"PROFILE_CHANGE_AVATAR_BTN", ""},
    {"PROFILE_FILTER", ""},
    {"PROFILE_RB_ALL", ""},
    {"PROFILE_RB_OWNED", ""},
    {"PROFILE_RB_NOT_OWNED", ""},
    {"PROFILE_RB_FROM_EVENT", ""},
    {"PROFILE_RB_REGULAR", ""},
    {"PROFILE_BTN_BUY", ""},
    {"PURCHASE_CONFIRM_BUY", "{0}{1}"},
    {"PURCHASE_CONFIRM_AFTER", "{0}"},
    {"PURCHASE_GIVES_PACK", "{0}{1}"},
    {"PURCHASE_GIVES_BC", "{0}"},
    {"PURCHASE_GIVES_BG", "{0}"},
    // Amounts by currency code; "_ONE" is the form for one, where a language has one.
    {"AMOUNT_GD", "{0}"},
    {"AMOUNT_EG", "{0}"},
    {"AMOUNT_TR", "{0}"},
    {"AMOUNT_TR_ONE", "{0}"},
    {"AMOUNT_FC", "{0}"},
    {"AMOUNT_FC_ONE", "{0}"},
    {"AMOUNT_FB", "{0}"},
    {"AMOUNT_FB_ONE", "{0}"},
    {"PROFILE_BTN_SELECT", ""},
    {"PROFILE_SELECTED", ""},
    {"PROFILE_OWNED", ""},
    {"PROFILE_FROM_EVENT", ""},
    {"BC_DEFAULT", ""},
    {"BC_BLUE", ""},
    {"BC_RED", ""},
    {"BC_BLUE_GREEN", ""},
    {"BC_CRYSTAL", ""},
    {"BC_GOLD_BLACK", ""},
    {"BC_ORANGE", ""},
    {"BC_EVENT_HALLOWEN", ""},
    {"BC_EVENT_EASTER", ""},
    {"BC_EVENT_CHRISTMAS", ""},
    {"BC_EVENT_NEW_YEAR", ""},
    {"BC_EVENT_CHINESE_LUNAR", ""},
    {"BC_EVENT_VALENTINE", ""},
    {"BC_EVENT_EARTH", ""},
    {"BC_EVENT_OCEAN", ""},
    {"BG_DEFAULT", ""},
    {"BG_GRASS", ""},
    {"BG_TREE_DOWN", ""},
    {"BG_WOOD", ""},
    {"BG_COMIC", ""},
    {"BG_FUTURISTIC", ""},
    {"BG_WATERCOLOR", ""},
    {"BG_EVENT_HALLOWEN", ""},
    {"BG_EVENT_EASTER", ""},
    {"BG_EVENT_CHRISTMAS", ""},
    {"BG_EVENT_NEW_YEAR", ""},
    {"BG_EVENT_CHINESE_LUNAR", ""},
    {"BG_EVENT_VALENTINE", ""},
    {"BG_EVENT_EARTH", ""},
    {"BG_EVENT_OCEAN", ""},
    // Daily rewards.
    {"DAILY_REWARD_DAY", "{0}"},
    {"DAILY_REWARD_NEXT", "{0}{1}"},
    {"DAILY_REWARD_STREAK", "{0}"},
    {"ACHIEVEMENT_SIMPLE_CLAIMED", ""},
    // Achievements: milestone lines, and titles and descriptions built from the achievement key.
    {"ACHIEVEMENTS_MILES_ACH1", "{0}"},
    {"ACHIEVEMENTS_MILES_ACH2", "{0}"},
    {"ACHIEVEMENTS_MILES_ACH2_ONE", "{0}"},
    {"ACHIEVEMENTS_MILES_ACH3", "{0}"},
    {"ACHIEVEMENTS_MILES_ACH3_ONE", "{0}"},
    {"ACHIEVEMENTS_MILES_ACH4", "{0}"},
    {"ACHIEVEMENTS_MILES_ACH5", "{0}"},
    {"ACHIEVEMENTS_MILES_ACH5_ONE", "{0}"},
    {"ACHIEVEMENTS_PROGRESS", "{0}{1}"},
    {"ACHIEVEMENTS_TITLE_ACH1", ""},
    {"ACHIEVEMENTS_DESC_ACH1", ""},
    {"ACHIEVEMENTS_TITLE_ACH2", ""},
    {"ACHIEVEMENTS_DESC_ACH2", ""},
    {"ACHIEVEMENTS_TITLE_ACH3", ""},
    {"ACHIEVEMENTS_DESC_ACH3", ""},
    {"ACHIEVEMENTS_TITLE_ACH4", ""},
    {"ACHIEVEMENTS_DESC_ACH4", ""},
    {"ACHIEVEMENTS_TITLE_ACH5", ""},
    {"ACHIEVEMENTS_DESC_ACH5", ""},
    {"ACHIEVEMENTS_TITLE_ACH6", ""},
    {"ACHIEVEMENTS_DESC_ACH6", ""},
    // Options, language popup and login popup.
    {"SETTINGS_BTN_LANGUAGE", ""},
    {"SETTINGS_BTN_ABOUT", ""},
    {"SETTINGS_BTN_SUPPORT", ""},
    {"SETTINGS_OFFLINE_MODE", ""},
    {"SETTINGS_ENABLE_NOTIFICATIONS", ""},
    {"SETTINGS_MUSIC_VOL", ""},
    {"SETTINGS_SFX_VOL", ""},
    {"SETTINGS_ACCOUNT_LINK_EMAIL_BTN", ""},
    {"SETTINGS_ACCOUNT_LINK_GOOGLE_BTN", ""},
    {"SETTINGS_ACCOUNT_LOGIN_EMAIL_BTN", ""},
    {"SETTINGS_ACCOUNT_LOGIN_GOOGLE_BTN", ""},
    {"SETTINGS_BTN_CONNECT", ""},
    {"SETTINGS_BTN_DISCONNECT", ""},
    {"SETTINGS_LANGUAGE_EN", ""},
    {"SETTINGS_LANGUAGE_IN", ""},
    {"SETTINGS_LANGUAGE_IT", ""},
    {"SETTINGS_LANGUAGE_SP", ""},
    {"POPUP_LOGIN_TEXT", ""},
    {"POPUP_LOGIN_EMAIL", ""},
    {"POPUP_LOGIN_PASSWORD", ""},
    {"POPUP_LOGIN_LINK", ""},
    // Support, rating and about.
    {"SUPPORT_DESCRIPTION", ""},
    {"SUPPORT_SEND_EMAIL", ""},
    {"POPUP_RATE_TEXT", ""},
    {"POPUP_RATE_BUTTON", ""},
    {"ABOUT_ZEMTORA", ""},
    {"ABOUT_VERSION", "{0}"},
    {"ABOUT_SILO", "{0}"},
    {"ABOUT_PLAYER_ID", "{0}"},
    {"ABOUT_LICENSING", ""},
    {"ABOUT_IMAGE_TITLE", ""},
    {"ABOUT_IMAGE_COPYRIGHT_TITLE", ""},
    {"ABOUT_IMAGE_LINK", ""},
    {"ABOUT_IMAGE_COPYRIGHT_END", ""},
    {"ABOUT_ART_TITLE", ""},
    {"ABOUT_ART_COPYRIGHT_TITLE", ""},
    {"ABOUT_ART_COPYRIGHT", ""},
    {"ABOUT_FONT_TITLE", ""},
    {"ABOUT_FONT_COPYRIGHT", ""},
    {"ABOUT_SOUNDS_TITLE", ""},
    {"ABOUT_SOUNDS_COPYRIGHT", ""},
    {"ABOUT_WENDRIX_TITLE", ""},
    {"ABOUT_WENDRIX_COPYRIGHT_1", ""},
    {"ABOUT_WENDRIX_COPYRIGHT_2", ""},
    {"ABOUT_WENDRIX_COPYRIGHT_3", ""},
    {"ABOUT_WENDRIX_COPYRIGHT_4", ""},
    {"ABOUT_WENDRIX_COPYRIGHT_5", ""},
    {"ABOUT_WENDRIX_COPYRIGHT_6", ""},
    {"ABOUT_WENDRIX_COPYRIGHT_7", ""},
    {"ABOUT_WENDRIX_COPYRIGHT_8", ""},
    // Events screen: the caption of the player's trophies.
    {"EVENT_DETAIL_TROPHIES", ""},
    // Profile: the ways to the achievements, and the note when the game-services overview cannot show.
    {"PROFILE_ACHIEVEMENTS_BTN", ""},
    {"PROFILE_GAME_SERVICES_ACHIEVEMENTS_BTN", ""},
    {"PROFILE_GAME_SERVICES_NOT_AVAILABLE", ""},
    // Account operations of the loading screen: what failed.
    {"ACCOUNT_LINK_FAILED", ""},
    {"ACCOUNT_LOGIN_FAILED", ""},
    {"ACCOUNT_EMAIL_UNKNOWN", ""},
    {"ACCOUNT_GAME_SERVICES_NO_ANSWER", ""},
    // Daily rewards and achievements screens: the streak caption and the title.
    {"DAILY_REWARD_STREAKS", ""},
    {"ACHIEVEMENTS_SCREEN_TITLE", ""},
    // Links the device could not open: an e-mail, the store.
    {"EMAIL_NOT_OPENED", ""},
    {"STORE_NOT_OPENED", ""},
    // The shop: what a tab without entries says.
    {"SHOP_GOLD_EMPTY", ""},
    {"SHOP_FREE_EMPTY", ""},
};

struct Entry {
  std::string key;
  std::string text;
  std::size_t line = 0;
};

// One resource as read from disk: its entries in file order and every rule a line breaks.
struct Resource {
  bool found = false;
  std::vector<Entry> entries;
  std::vector<std::string> problems;

  const Entry* Find(std::string_view key) const {
    for (const Entry& entry : entries) {
      if (entry.key == key) return &entry;
    }
    return nullptr;
  }
};

std::string ResourcePath(const std::string& name) {
  return std::string(PAIRLY_CONTENT_DIR) + "/strings/" + name + ".txt";
}

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    if (lead < 0x80) length = 1;
    else if ((lead & 0xE0) == 0xC0 && lead >= 0xC2) length = 2;
    else if ((lead & 0xF0) == 0xE0) length = 3;
    else if ((lead & 0xF8) == 0xF0 && lead <= 0xF4) length = 4;
    else return false;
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
  std::set<std::string> found;
  for (const char* placeholder : {"{0}", "{1}"}) {
    if (text.find(placeholder) != std::string_view::npos) found.insert(placeholder);
  }
  return found;
}

// A brace that is not part of {0} or {1} would reach the screen as it stands.
bool HasStrayBrace(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, 3) == "{0}" || text.substr(i, 3) == "{1}") {
      i += 2;
    } else if (text[i] == '{' || text[i] == '}') {
      return true;
    }
  }
  return false;
}

std::string Describe(const std::set<std::string>& placeholders) {
  std::string out;
  for (const std::string& placeholder : placeholders) out += placeholder;
  return out.empty() ? "(none)" : out;
}

void CheckLine(const std::string& line, std::size_t number, Resource& resource,
               std::set<std::string>& seenKeys) {
  const std::string where = "line " + std::to_string(number) + ": ";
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
  if (!text.empty() && (text.front() == ' ' || text.back() == ' ')) problem("text starts or ends with a space");
  if (!IsValidUtf8(line)) problem("not valid UTF-8");
  if (HasStrayBrace(text)) problem("brace that is not {0} or {1}");
  if (!seenKeys.insert(key).second) problem("repeated key " + key);
  resource.entries.push_back({key, text.substr(0, text.find('=')), number});
}

Resource LoadResource(const std::string& name) {
  Resource resource;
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
    const std::size_t stop = end == std::string::npos ? content.size() : end;
    CheckLine(content.substr(start, stop - start), number, resource, seenKeys);
    start = stop + 1;
    ++number;
  }
  if (content.empty()) resource.problems.push_back("the resource is empty");
  return resource;
}

// Read once: every test below looks at the same four files.
const std::map<std::string, Resource>& Resources() {
  static const std::map<std::string, Resource> resources = [] {
    std::map<std::string, Resource> loaded;
    for (const char* name : kResourceNames) loaded.emplace(name, LoadResource(name));
    return loaded;
  }();
  return resources;
}

class LanguageResource : public ::testing::TestWithParam<const char*> {
 protected:
  const Resource& resource() const { return Resources().at(GetParam()); }
};

TEST_P(LanguageResource, IsWellFormed) {
  const Resource& res = resource();
  ASSERT_TRUE(res.found) << "cannot read " << ResourcePath(GetParam());
  for (const std::string& problem : res.problems) ADD_FAILURE() << GetParam() << ", " << problem;
}

TEST_P(LanguageResource, HoldsEveryKeyTheGameLooksUpWithItsPlaceholders) {
  const Resource& res = resource();
  ASSERT_TRUE(res.found) << "cannot read " << ResourcePath(GetParam());
  for (const RequiredKey& required : kRequiredKeys) {
    const Entry* entry = res.Find(required.key);
    if (entry == nullptr) {
      ADD_FAILURE() << GetParam() << " lacks " << required.key;
      continue;
    }
    const auto expected = Placeholders(required.placeholders);
    const auto actual = Placeholders(entry->text);
    EXPECT_EQ(Describe(actual), Describe(expected))
        << GetParam() << ", " << required.key << " (line " << entry->line << ") carries the wrong placeholders";
  }
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, LanguageResource, ::testing::ValuesIn(kResourceNames),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                           return std::string(param.param);
                         });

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
    const std::size_t common = std::min(reference.entries.size(), other.entries.size());
    for (std::size_t i = 0; i < common; ++i) {
      if (other.entries[i].key != reference.entries[i].key) {
        ADD_FAILURE() << name << " line " << other.entries[i].line << " holds " << other.entries[i].key
                      << " where " << kReferenceResource << " holds " << reference.entries[i].key;
        break;
      }
    }
  }
}

TEST(LanguageResources, EachKeyCarriesTheSamePlaceholdersInEveryLanguage) {
  const Resource& reference = Resources().at(kReferenceResource);
  ASSERT_TRUE(reference.found);
  for (const Entry& entry : reference.entries) {
    const auto expected = Placeholders(entry.text);
    for (const char* name : kResourceNames) {
      const Entry* translated = Resources().at(name).Find(entry.key);
      if (translated == nullptr) continue;  // reported by the key-set test
      EXPECT_EQ(Describe(Placeholders(translated->text)), Describe(expected))
          << entry.key << " in " << name << " (line " << translated->line << ") differs from " << kReferenceResource;
    }
  }
}

}  // namespace
