#include "Recipes.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "AdvertArt.h"
#include "CardArt.h"
#include "GlyphIcons.h"
#include "IconArt.h"
#include "SceneArt.h"
#include "Synth.h"

namespace assetgen {
namespace {

// The path serves both as the name of the output and as the key by which adverts find the look
// again.
struct BackCard {
  const char* path;
  CardBackLook look;
};

// Builds a new table on each call, so callers must copy what they keep. The first entry is what
// BackCardPicture falls back to. Event paths follow the pattern
// events/word/back_card_event_word_ok, which AdvertLookFor rebuilds from a season's word; renaming
// one here without the other would silently give the advert the default back.
std::vector<BackCard> BackCards() {
  const Colour white = WithAlpha(Hex(0xFFFFFF), 0.85f);
  const Colour gold = Hex(0xF5C542);
  return {
      {"back_cards/back_card", {Hex(0x4A5BB0), Hex(0x26306A), WithAlpha(Hex(0xFFFFFF), 0.14f), gold, BackPattern::Diamonds}},
      {"back_cards/back_card_blue", {Hex(0x5DADE2), Hex(0x1F618D), WithAlpha(Hex(0xFFFFFF), 0.22f), white, BackPattern::Dots}},
      {"back_cards/back_card_red", {Hex(0xEC6453), Hex(0x9E2A1E), WithAlpha(Hex(0xFFFFFF), 0.16f), white, BackPattern::Stripes}},
      {"back_cards/back_card_blgr", {Hex(0x1ABC9C), Hex(0x1F5F8B), WithAlpha(Hex(0xFFFFFF), 0.2f), white, BackPattern::Waves}},
      {"back_cards/back_card_crystal", {Hex(0xD6F0FF), Hex(0x7FB3E8), WithAlpha(Hex(0xFFFFFF), 0.55f), Hex(0x3A78C2), BackPattern::Facets}},
      {"back_cards/back_card_goldblack", {Hex(0x34343A), Hex(0x0E0E12), WithAlpha(gold, 0.45f), gold, BackPattern::Diamonds}},
      {"back_cards/back_card_orange", {Hex(0xF8B739), Hex(0xD35400), WithAlpha(Hex(0xFFFFFF), 0.2f), white, BackPattern::Zigzag}},
      {"events/hallowen/back_card_event_hallowen_ok", {Hex(0x5B2A86), Hex(0x1E0B36), WithAlpha(Hex(0xFF8C1A), 0.3f), Hex(0xFF8C1A), BackPattern::Stars, 0x1F383}},
      {"events/easter/back_card_event_easter_ok", {Hex(0xBDF2D5), Hex(0x7FD1AE), WithAlpha(Hex(0xFFFFFF), 0.45f), Hex(0xFF9FC2), BackPattern::Dots, 0x1F423}},
      {"events/christmas/back_card_event_christmas_ok", {Hex(0xD63031), Hex(0x8B1414), WithAlpha(Hex(0xFFFFFF), 0.22f), Hex(0x2ECC71), BackPattern::Stars, 0x1F384}},
      {"events/newyear/back_card_event_newyear_ok", {Hex(0x2C3E91), Hex(0x0B1440), WithAlpha(gold, 0.35f), gold, BackPattern::Stars, 0x1F386}},
      {"events/chineselunar/back_card_event_chineselunar_ok", {Hex(0xE53935), Hex(0x8E0000), WithAlpha(gold, 0.35f), gold, BackPattern::Waves, 0x1F3EE}},
      {"events/valentine/back_card_event_valentine_ok", {Hex(0xFF8FAB), Hex(0xD6336C), WithAlpha(Hex(0xFFFFFF), 0.3f), white, BackPattern::Dots, 0x1F496}},
      {"events/earth/back_card_event_earth_ok", {Hex(0x6FCF97), Hex(0x1E7F5C), WithAlpha(Hex(0xFFFFFF), 0.2f), Hex(0x2D9CDB), BackPattern::Waves, 0x1F30D}},
      {"events/ocean/back_card_event_ocean_ok", {Hex(0x48CAE4), Hex(0x0353A4), WithAlpha(Hex(0xFFFFFF), 0.25f), white, BackPattern::Waves, 0x1F420}},
  };
}

struct SceneryName {
  const char* path;
  Scenery scenery;
};

void AddScenes(std::vector<ImageRecipe>& recipes) {
  const SceneryName scenes[] = {{"backgrounds/bg_ap_table", Scenery::Table},       {"backgrounds/bg_ap_grass", Scenery::Grass},
                                {"backgrounds/bg_ap_treedown", Scenery::TreeDown}, {"backgrounds/bg_ap_wood", Scenery::Wood},
                                {"backgrounds/bg_ap_comic", Scenery::Comic},       {"backgrounds/bg_ap_futuristic", Scenery::Futuristic},
                                {"backgrounds/bg_ap_watercolor", Scenery::Watercolor}};
  for (const auto& scene : scenes) {
    const Scenery kind = scene.scenery;
    recipes.push_back({scene.path, [kind](Studio& s) { return DrawScenery(s, kind); }});
    recipes.push_back({std::string(scene.path) + "_prev", [kind](Studio& s) { return Preview(DrawScenery(s, kind)); }});
  }
  for (const Season& season : Seasons()) {
    const std::string folder = "events/" + season.word + "/";
    if (season.word == "goldrush") {
      recipes.push_back({folder + "event_tle_gold_rush", [&season](Studio& s) { return DrawSeasonBanner(s, season); }});
      continue;
    }
    const std::string board = folder + "bg_ap_event_" + season.word;
    recipes.push_back({board, [&season](Studio& s) { return DrawSeasonBoard(s, season); }});
    recipes.push_back({board + "_prev", [&season](Studio& s) { return Preview(DrawSeasonBoard(s, season)); }});
    recipes.push_back({folder + "bg_" + season.word + "_event", [&season](Studio& s) { return DrawSeasonHome(s, season); }});
    // As many as the home screen places (EventsManager::HomeDecorations).
    for (int i = 0; i < 6; ++i) {
      recipes.push_back({folder + "home_decor_" + season.word + "_" + std::to_string(i),
                         [&season, i](Studio& s) { return DrawSeasonDecoration(s, season, i); }});
    }
    recipes.push_back({folder + "icon_" + season.word + "_event", [&season](Studio& s) { return DrawSeasonBanner(s, season); }});
  }
  recipes.push_back({"backgrounds/loading", [](Studio& s) { return DrawLoadingGround(s); }});
  recipes.push_back({"backgrounds/bg_home", [](Studio& s) { return DrawMenuGround(s, MenuGround::Home); }});
  recipes.push_back({"backgrounds/bg_campaign", [](Studio& s) { return DrawMenuGround(s, MenuGround::Campaign); }});
  recipes.push_back({"backgrounds/bg_freeplay", [](Studio& s) { return DrawMenuGround(s, MenuGround::Freeplay); }});
}

// The first of the listed emoji the font has.
char32_t FirstDrawable(Studio& studio, const std::vector<char32_t>& candidates) {
  for (const char32_t candidate : candidates) {
    // Asking for a glyph needs a Studio, so the choice is made while drawing, not while the
    // recipes are listed.
    if (studio.emoji().Glyph(candidate)) return candidate;
  }
  // With no match the first candidate is returned anyway. The list must not be empty, because
  // front() on an empty vector is undefined.
  return candidates.front();
}

void AddCards(std::vector<ImageRecipe>& recipes) {
  const std::vector<CardSet>& sets = CardSets();
  for (std::size_t setIndex = 0; setIndex < sets.size(); ++setIndex) {
    // A reference into the table that CardSets() returns, not a copy. The lambdas below keep it,
    // along with copies of the indexes.
    const CardSet& set = sets[setIndex];
    for (std::size_t i = 0; i < set.faces.size(); ++i) {
      // Names count from 1 while faces count from 0, so the face at index 2 gets a name ending in
      // 3.
      const std::string name = std::string(set.prefix) + std::to_string(i + 1);
      recipes.push_back({"cards/" + name, [&set, i](Studio& s) { return DrawCardFace(s, set, FirstDrawable(s, set.faces[i])); }});
      // The colour-blind-safe set beside it, under the same names.
      recipes.push_back({"cards_cb/" + name, [&set, setIndex, i](Studio& s) {
                           return DrawDistinctCardFace(s, setIndex, FirstDrawable(s, set.faces[i]));
                         }});
    }
  }
  for (const BackCard& back : BackCards()) {
    // The table from BackCards() is a temporary that ends with this loop, so the look is copied
    // into the lambda.
    const CardBackLook look = back.look;
    recipes.push_back({back.path, [look](Studio& s) { return DrawCardBack(s, look); }});
  }
}

// Adds the small pictures: currencies, fragments, stars, shop pictures, logos and interface
// glyphs. Where one picture is needed under two names, it is listed twice and drawn once for each
// path.
void AddIcons(std::vector<ImageRecipe>& recipes) {
  // Each currency under its icon name and its short name.
  for (const char* name : {"currencies/icon_gold", "currencies/gold"}) {
    recipes.push_back({name, [](Studio& s) { return DrawBadge(s, 0x1FA99, Hex(0xF5B041)); }});
  }
  for (const char* name : {"currencies/icon_energy", "currencies/energy"}) {
    recipes.push_back({name, [](Studio& s) { return DrawBadge(s, 0x26A1, Hex(0x5DADE2)); }});
  }
  for (const char* name : {"currencies/icon_trophy", "currencies/trophy"}) {
    recipes.push_back({name, [](Studio& s) { return DrawBadge(s, 0x1F3C6, Hex(0xAF7AC5)); }});
  }
  recipes.push_back({"currencies/frag_bc", [](Studio& s) { return DrawFragment(s, Hex(0x3D5AFE), 0x1F0CF); }});
  recipes.push_back({"currencies/frag_bg", [](Studio& s) { return DrawFragment(s, Hex(0x27AE60), 0x1F5BC); }});
  // An achievement's stars: grey while no tier is reached, then bronze, silver and gold.
  const std::pair<const char*, std::uint32_t> stars[] = {
      {"achievements/star_none", 0x5D6478}, {"achievements/star_1", 0xCD7F32}, {"achievements/star_2", 0xC9D3E0}, {"achievements/star_3", 0xF5C542}};
  for (const auto& [path, colour] : stars) {
    // Copied into a plain variable for the lambda to take by value, because the stars array is
    // gone when the recipe runs.
    const std::uint32_t disc = colour;
    recipes.push_back({path, [disc](Studio& s) { return DrawBadge(s, 0x2B50, Hex(disc)); }});
  }
  recipes.push_back({"iap/iap_gold", [](Studio& s) { return DrawShopPicture(s, 0x1F4B0, 0x1FA99, Hex(0xF5B041)); }});
  recipes.push_back({"iap/iap_energy", [](Studio& s) { return DrawShopPicture(s, 0x26A1, 0x1F50B, Hex(0x5DADE2)); }});
  recipes.push_back({"iap/video_img", [](Studio& s) { return DrawShopPicture(s, 0x1F3AC, 0x1F381, Hex(0xAF7AC5)); }});
  recipes.push_back({"icon_large", [](Studio& s) { return DrawLogo(s, 256); }});
  // The parameter is unnamed because this drawing needs no Studio, but the recipe's function type
  // still demands one.
  recipes.push_back({"icon_small", [](Studio&) { return DrawNotificationMark(96); }});
  recipes.push_back({"ui/logo", [](Studio& s) { return DrawLogo(s, 256); }});
  recipes.push_back({"ui/spinner", [](Studio&) { return DrawSpinner(128); }});
  const std::pair<const char*, Glyph> glyphs[] = {
      {"ui/icon_back", Glyph::Back},          {"ui/icon_close", Glyph::Close},       {"ui/icon_pause", Glyph::Pause},
      {"ui/icon_settings", Glyph::Settings},  {"ui/icon_shop", Glyph::Shop},         {"ui/icon_profile", Glyph::Profile},
      {"ui/icon_events", Glyph::Events},      {"ui/icon_daily_rewards", Glyph::DailyRewards},
      {"ui/icon_campaign", Glyph::Campaign},  {"ui/icon_free_mode", Glyph::FreeMode}, {"ui/icon_lock", Glyph::Lock},
      {"ui/arrow_left", Glyph::ArrowLeft},    {"ui/arrow_right", Glyph::ArrowRight}};
  for (const auto& [path, glyph] : glyphs) {
    // Copied for the same reason as the star colours: the glyph array is local to this function.
    const Glyph kind = glyph;
    recipes.push_back({path, [kind](Studio&) { return DrawGlyph(kind); }});
  }
  recipes.push_back({"ui/level_tile", [](Studio&) { return DrawTile(300, 0.2f); }});
}

// Searches the table for the path by its text and draws that look. An unknown path is no error: it
// gets the first back of the table.
Canvas BackCardPicture(Studio& studio, const std::string& path) {
  for (const BackCard& back : BackCards()) {
    if (path == back.path) return DrawCardBack(studio, back.look);
  }
  return DrawCardBack(studio, BackCards().front().look);
}

// Keeps the order of the paths and draws a repeated path again each time, so three equal paths
// give three equal pictures.
std::vector<Canvas> BackCardPictures(Studio& studio, const std::vector<std::string>& paths) {
  std::vector<Canvas> pictures;
  for (const auto& path : paths) pictures.push_back(BackCardPicture(studio, path));
  return pictures;
}

// The first faces of a card set, as free mode deals them.
std::vector<Canvas> FacePictures(Studio& studio, std::size_t setIndex, std::size_t count) {
  // The index is not checked, so it must be below the number of card sets.
  const CardSet& set = CardSets()[setIndex];
  std::vector<Canvas> pictures;
  // Stops at whichever ends first, the count or the set: asking for 4 from a set of 3 faces gives
  // 3 pictures.
  for (std::size_t i = 0; i < count && i < set.faces.size(); ++i) pictures.push_back(DrawCardFace(studio, set, FirstDrawable(studio, set.faces[i])));
  return pictures;
}

// Finds a season by its exact word. An unknown word gives the first season of the table, so a
// misspelt one shows up as the wrong art and not as a failure.
const Season& SeasonNamed(const std::string& word) {
  for (const Season& season : Seasons()) {
    if (season.word == word) return season;
  }
  return Seasons().front();
}

// Each house advert's look; the same id is drawn as a banner and as a full-screen picture.
AdvertLook AdvertLookFor(Studio& studio, const std::string& id) {
  const Colour orange = Hex(0xF39C12);
  const Colour green = Hex(0x27AE60);
  if (id == "season_christmas" || id == "season_hallowen") {
    // Drops the 7 characters of "season_", so "season_hallowen" looks up "hallowen". The rest of
    // the id must be spelt exactly like the season's word.
    const Season& season = SeasonNamed(id.substr(7));
    const std::string back = "events/" + season.word + "/back_card_event_" + season.word + "_ok";
    // The first decoration becomes the main emoji and the remaining ones go into the list after
    // it, so the season needs at least one.
    return {season.top, season.bottom, season.decor.front(), {season.decor.begin() + 1, season.decor.end()},
            BackCardPictures(studio, {back, back, back}), id == "season_christmas" ? Hex(0xD63031) : orange};
  }
  if (id == "gold_rush") {
    // Just the two ground colours come from the season; the emoji are spelt out here.
    const Season& season = SeasonNamed("goldrush");
    return {season.top, season.bottom, 0x1F4B0, {0x1FA99, 0x1F48E, 0x1F451, 0x2B50},
            BackCardPictures(studio, {"back_cards/back_card_goldblack", "back_cards/back_card_goldblack", "back_cards/back_card_goldblack"}),
            green};
  }
  if (id == "card_backs") {
    return {Hex(0x4A5BB0), Hex(0x1B2050), 0x1F0CF, {0x2728, 0x1F48E, 0x2B50},
            BackCardPictures(studio, {"back_cards/back_card_blue", "back_cards/back_card_red", "back_cards/back_card_crystal",
                                      "back_cards/back_card_orange"}),
            orange};
  }
  if (id == "backgrounds") {
    return {Hex(0x2FA563), Hex(0x0F4A2A), 0x1F5BC, {0x1F333, 0x1F30A, 0x1F304, 0x1F3A8},
            BackCardPictures(studio, {"back_cards/back_card_blgr", "back_cards/back_card"}), orange};
  }
  // Shows up to four faces of the first card set where other adverts show card backs.
  if (id == "free_mode") return {Hex(0x5DADE2), Hex(0x1F3A93), 0x1F3B2, {0x1F0CF, 0x2728, 0x1F3C6}, FacePictures(studio, 0, 4), orange};
  if (id == "gold") return {Hex(0xF7DC6F), Hex(0xB9770E), 0x1FA99, {0x1F4B0, 0x2728, 0x1F381}, {}, green};
  // Reached by "energy", which has no test of its own, and equally by any id not matched above. A
  // new advert therefore needs a branch before this line.
  return {Hex(0x85C1E9), Hex(0x1B4F72), 0x26A1, {0x1F50B, 0x2728, 0x1F3AE}, {}, green};
}

void AddAdverts(std::vector<ImageRecipe>& recipes) {
  for (const char* id : {"season_christmas", "gold_rush", "card_backs", "free_mode"}) {
    const std::string name = id;
    // The look is worked out inside the lambda because it draws card pictures, which needs the
    // Studio. The name is captured as a copy.
    recipes.push_back({"ads/banner_" + name, [name](Studio& s) { return DrawAdvertBanner(s, AdvertLookFor(s, name)); }});
  }
  // Each id here and in the other two loops must be known to AdvertLookFor, or it gets the energy
  // look.
  for (const char* id : {"season_christmas", "season_hallowen", "gold_rush", "card_backs", "backgrounds", "free_mode"}) {
    const std::string name = id;
    recipes.push_back({"ads/interstitial_" + name, [name](Studio& s) { return DrawAdvertFullScreen(s, AdvertLookFor(s, name)); }});
  }
  for (const char* id : {"gold", "energy"}) {
    const std::string name = id;
    recipes.push_back({"ads/rewarded_" + name, [name](Studio& s) { return DrawAdvertFullScreen(s, AdvertLookFor(s, name)); }});
  }
}

// Walks the whole JSON tree, adding image paths and sound clips to the two sets. Sets drop
// duplicates, so a picture named in several layouts appears once.
void Collect(const nlohmann::json& node, LayoutNames& names) {
  if (node.is_object()) {
    // The kind is tested before each access, since contains and at expect an object here and get
    // would throw on a value that is not a string. Entries of another shape are passed over.
    if (auto image = node.find("image"); image != node.end() && image->is_object() && image->contains("path")) {
      const auto& path = image->at("path");
      if (path.is_string() && !path.get<std::string>().empty()) names.images.insert(path.get<std::string>());
    }
    if (auto audio = node.find("audio"); audio != node.end() && audio->is_object() && audio->contains("clip")) {
      const auto& clip = audio->at("clip");
      if (clip.is_string() && !clip.get<std::string>().empty()) names.clips.insert(clip.get<std::string>());
    }
    // Goes into every member, including the image and audio objects just read, so names nested
    // deeper are found too.
    for (const auto& [key, value] : node.items()) Collect(value, names);
  } else if (node.is_array()) {
    for (const auto& value : node) Collect(value, names);
  }
}

}  // namespace

// The order is fixed: cards, scenes, icons, adverts. No recipe depends on another having run, as
// adverts draw their own cards.
std::vector<ImageRecipe> ImageRecipes() {
  std::vector<ImageRecipe> recipes;
  AddCards(recipes);
  AddScenes(recipes);
  AddIcons(recipes);
  AddAdverts(recipes);
  return recipes;
}

std::vector<SoundRecipe> SoundRecipes() {
  return {{"sfx/click", SynthClick}, {"sfx/flip", SynthFlip}, {"sfx/pair", SynthPair}, {"sfx/miss", SynthMiss},
          {"sfx/win", SynthWin},     {"sfx/lose", SynthLose}, {"music/theme", SynthTheme}};
}

// Returns empty sets when the folder does not exist, and otherwise searches its subfolders as
// well.
LayoutNames ScanLayouts(const std::filesystem::path& folder) {
  LayoutNames names;
  if (!std::filesystem::is_directory(folder)) return names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    // The comparison is exact, so a file ending in .JSON is skipped.
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    // The arguments ask for no callback, no exceptions and comments allowed. A file that cannot be
    // parsed comes back as discarded and is left out, without stopping the scan.
    const auto document = nlohmann::json::parse(in, nullptr, false, true);
    if (!document.is_discarded()) Collect(document, names);
  }
  return names;
}

}  // namespace assetgen
