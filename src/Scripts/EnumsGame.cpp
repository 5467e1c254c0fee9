/*
 * Translates card backs and backgrounds between enum value, catalog name and image path, using one
 * constant table for each kind. The public functions look up a row by value or by name and turn a
 * missing row into an empty result, so callers must handle values that have no row. Achievement
 * keys are built from the number instead.
 */
#include "Scripts/EnumsGame.h"

#include <array>
#include <utility>

namespace pairly::EnumsGame {
namespace {

// The views point at string literals, so names handed out from a row stay valid for the whole run.
struct Named {
  int value;
  std::string_view name;
  std::string_view path;
};

// Catalog items only; the reserved slots have neither name nor image.
constexpr std::array<Named, 15> BackCards{{
    {1, "BC_DEFAULT", "back_cards/back_card"},
    {2, "BC_BLUE", "back_cards/back_card_blue"},
    {3, "BC_RED", "back_cards/back_card_red"},
    {4, "BC_BLUE_GREEN", "back_cards/back_card_blgr"},
    {5, "BC_CRYSTAL", "back_cards/back_card_crystal"},
    {6, "BC_GOLD_BLACK", "back_cards/back_card_goldblack"},
    {7, "BC_ORANGE", "back_cards/back_card_orange"},
    {18, "BC_EVENT_HALLOWEN", "events/hallowen/back_card_event_hallowen_ok"},
    {19, "BC_EVENT_EASTER", "events/easter/back_card_event_easter_ok"},
    {20, "BC_EVENT_CHRISTMAS", "events/christmas/back_card_event_christmas_ok"},
    {21, "BC_EVENT_NEW_YEAR", "events/newyear/back_card_event_newyear_ok"},
    {22, "BC_EVENT_CHINESE_LUNAR", "events/chineselunar/back_card_event_chineselunar_ok"},
    {23, "BC_EVENT_VALENTINE", "events/valentine/back_card_event_valentine_ok"},
    {24, "BC_EVENT_EARTH", "events/earth/back_card_event_earth_ok"},
    {25, "BC_EVENT_OCEAN", "events/ocean/back_card_event_ocean_ok"},
}};

// Each number must equal its enumerator's value, since lookups cast between the two. Raise the
// array size together with a new row: too small does not compile, while too large leaves a zeroed
// row that would match NO_DEFINED and the empty name.
constexpr std::array<Named, 15> Backgrounds{{
    {1, "BG_DEFAULT", "backgrounds/bg_ap_table"},
    {2, "BG_GRASS", "backgrounds/bg_ap_grass"},
    {3, "BG_TREE_DOWN", "backgrounds/bg_ap_treedown"},
    {4, "BG_WOOD", "backgrounds/bg_ap_wood"},
    {5, "BG_COMIC", "backgrounds/bg_ap_comic"},
    {6, "BG_FUTURISTIC", "backgrounds/bg_ap_futuristic"},
    {7, "BG_WATERCOLOR", "backgrounds/bg_ap_watercolor"},
    {18, "BG_EVENT_HALLOWEN", "events/hallowen/bg_ap_event_hallowen"},
    {19, "BG_EVENT_EASTER", "events/easter/bg_ap_event_easter"},
    {20, "BG_EVENT_CHRISTMAS", "events/christmas/bg_ap_event_christmas"},
    {21, "BG_EVENT_NEW_YEAR", "events/newyear/bg_ap_event_newyear"},
    {22, "BG_EVENT_CHINESE_LUNAR", "events/chineselunar/bg_ap_event_chineselunar"},
    {23, "BG_EVENT_VALENTINE", "events/valentine/bg_ap_event_valentine"},
    {24, "BG_EVENT_EARTH", "events/earth/bg_ap_event_earth"},
    {25, "BG_EVENT_OCEAN", "events/ocean/bg_ap_event_ocean"},
}};

// Scans by value rather than indexing, because the numbers jump from 7 to 18: BC_EVENT_HALLOWEN is
// 18 but sits at index 7.
template <std::size_t N>
const Named* ByValue(const std::array<Named, N>& table, int value) {
  for (const auto& entry : table) {
    if (entry.value == value) return &entry;
  }
  return nullptr;
}

// The match is exact and case-sensitive; "bc_blue" finds nothing.
template <std::size_t N>
const Named* ByName(const std::array<Named, N>& table, std::string_view name) {
  for (const auto& entry : table) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

// Carries a failed lookup through as nullopt, so the callers need no null check of their own.
std::optional<std::string> PathOf(const Named* entry) {
  return entry ? std::optional<std::string>(std::string(entry->path)) : std::nullopt;
}

}  // namespace

std::optional<std::string> ImagePath(BackCardImage card) { return PathOf(ByValue(BackCards, static_cast<int>(card))); }

std::optional<std::string> ImagePath(BackgroundAPImage background) {
  return PathOf(ByValue(Backgrounds, static_cast<int>(background)));
}

// BG_GRASS gives "backgrounds/bg_ap_grass_prev"; a background without a path stays without a
// preview.
std::optional<std::string> PreviewPath(BackgroundAPImage background) {
  auto path = ImagePath(background);
  if (path) *path += "_prev";
  return path;
}

std::string_view Name(BackCardImage card) {
  // Answered here because the table has no row for it. The name therefore does not read back:
  // BackCardFromName("NO_DEFINED") gives nothing.
  if (card == BackCardImage::NO_DEFINED) return "NO_DEFINED";
  const Named* entry = ByValue(BackCards, static_cast<int>(card));
  return entry ? entry->name : std::string_view();
}

std::string_view Name(BackgroundAPImage background) {
  if (background == BackgroundAPImage::NO_DEFINED) return "NO_DEFINED";
  const Named* entry = ByValue(Backgrounds, static_cast<int>(background));
  return entry ? entry->name : std::string_view();
}

std::optional<BackCardImage> BackCardFromName(std::string_view name) {
  const Named* entry = ByName(BackCards, name);
  // The cast is sound because the value comes from a table row, never from the caller's text.
  return entry ? std::optional(static_cast<BackCardImage>(entry->value)) : std::nullopt;
}

std::optional<BackgroundAPImage> BackgroundFromName(std::string_view name) {
  const Named* entry = ByName(Backgrounds, name);
  return entry ? std::optional(static_cast<BackgroundAPImage>(entry->value)) : std::nullopt;
}

std::string AchievementKey(AchievementsList achievement) {
  const int value = static_cast<int>(achievement);
  // The bounds follow the enum's first and last achievement, so a seventh one needs the upper
  // bound raised or its key comes out empty.
  return value >= 1 && value <= 6 ? "ACH" + std::to_string(value) : std::string();
}

}  // namespace pairly::EnumsGame
