// Every picture and sound the game names exists after the build, and looks like one.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Ads/HouseAdCatalog.h"
#include "Scripts/EnumsGame.h"

namespace {

namespace fs = std::filesystem;
using namespace pairly::EnumsGame;

// Walks the whole JSON tree depth first. Wherever an object holds an object under `component`,
// that object's `key` string joins `found`; the walk then goes on into the children, so nested
// elements count too. With "image" and "path", {"image": {"path": "ui/a"}} adds "ui/a". A missing
// or empty key adds nothing, and the set drops repeats.
void Collect(const nlohmann::json& node, const char* component, const char* key, std::set<std::string>& found) {
  if (node.is_object()) {
    if (auto part = node.find(component); part != node.end() && part->is_object()) {
      const std::string value = part->value(key, "");
      if (!value.empty()) found.insert(value);
    }
    for (const auto& [name, value] : node.items()) Collect(value, component, key, found);
  } else if (node.is_array()) {
    for (const auto& value : node) Collect(value, component, key, found);
  }
}

std::set<std::string> NamedInLayouts(const char* component, const char* key) {
  std::set<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(PAIRLY_CONTENT_DIR) / "layouts")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    // The last two arguments turn exceptions off and let layouts carry comments. Text that does
    // not parse gives a discarded value, neither object nor array, so Collect adds nothing for it.
    Collect(nlohmann::json::parse(in, nullptr, false, true), component, key, found);
  }
  return found;
}

// The images the game loads by path from code rather than from layouts.
std::set<std::string> NamedInCode() {
  std::set<std::string> paths{"icon_small", "icon_large", "currencies/icon_gold", "currencies/frag_bc", "currencies/frag_bg",
                              "iap/iap_gold", "iap/iap_energy", "iap/video_img", "events/goldrush/event_tle_gold_rush"};
  // Four prefixes, sixteen faces and two folders make 128 paths. The colour-blind set in cards_cb/
  // mirrors the names in cards/, so a new face needs a picture in both.
  for (const char* prefix : {"animal", "vege", "school", "party"}) {
    for (int i = 1; i <= 16; ++i) {
      paths.insert("cards/" + std::string(prefix) + std::to_string(i));
      paths.insert("cards_cb/" + std::string(prefix) + std::to_string(i));
    }
  }
  // One range serves both enums: each number is cast to each type, and those without a path are
  // passed over. An enum value above 35 is checked only if this bound is raised with it.
  for (int value = 0; value <= 35; ++value) {
    if (auto path = ImagePath(static_cast<BackCardImage>(value))) paths.insert(*path);
    if (auto path = ImagePath(static_cast<BackgroundAPImage>(value))) paths.insert(*path);
    if (auto path = PreviewPath(static_cast<BackgroundAPImage>(value))) paths.insert(*path);
  }
  for (const char* word : {"christmas", "easter", "newyear", "chineselunar", "hallowen", "valentine", "earth", "ocean"}) {
    const std::string folder = "events/" + std::string(word) + "/";
    paths.insert(folder + "icon_" + word + "_event");
    paths.insert(folder + "bg_" + word + "_event");
    paths.insert(folder + "bg_ap_event_" + word + "_prev");
    paths.insert(folder + "back_card_event_" + word + "_ok");
  }
  // The house adverts the ad network serves.
  for (const auto& advert : platform::ads::HouseAdCatalog::All()) paths.insert(advert.picture);
  paths.insert("ui/icon_close");
  return paths;
}

// Looks in the content folder first, then in the generated one, so a file present in both is taken
// from the first. An empty path means that neither has it.
fs::path Find(const std::string& relative) {
  for (const fs::path& root : {fs::path(PAIRLY_CONTENT_DIR), fs::path(PAIRLY_GENERATED_CONTENT_DIR)}) {
    if (fs::exists(root / relative)) return root / relative;
  }
  return {};
}

// Googletest builds a new fixture for each test, so SDL_image's PNG support is started before and
// shut down after every one of them.
struct ImageLibrary : ::testing::Test {
  void SetUp() override { IMG_Init(IMG_INIT_PNG); }
  void TearDown() override { IMG_Quit(); }
};

TEST_F(ImageLibrary, EveryImageTheGameNamesIsAPictureWithSomethingOnIt) {
  std::set<std::string> paths = NamedInCode();
  const auto fromLayouts = NamedInLayouts("image", "path");
  paths.insert(fromLayouts.begin(), fromLayouts.end());
  // Without a floor on the count, a nearly empty set of names would let the loop below pass having
  // checked next to nothing.
  ASSERT_GT(paths.size(), 150u);
  for (const auto& path : paths) {
    const fs::path file = Find("images/" + path + ".png");
    ASSERT_FALSE(file.empty()) << "no picture for \"" << path << "\"";
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << file << ": " << IMG_GetError();
    // One known format lets each pixel be read as a single Uint32 with alpha in the top byte,
    // whatever the PNG was stored as.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(surface, nullptr);
    std::set<Uint32> colours;
    for (int y = 0; y < surface->h; y += 3) {
      // The pitch is in bytes and may include padding at the row's end, so the row is found by
      // byte arithmetic before the cast to pixels.
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < surface->w; x += 3) {
        // Pixels with alpha of 16 or less out of 255 do not count, so a fully transparent picture
        // yields no colours and a flat one yields one; both fail the check for two. Every third
        // pixel each way, a ninth of the picture, is enough for that.
        if ((row[x] >> 24) > 16) colours.insert(row[x]);
      }
    }
    EXPECT_GE(colours.size(), 2u) << path << " is blank";
    SDL_FreeSurface(surface);
  }
}

TEST_F(ImageLibrary, CardFacesOfTheFourSetsAreAllDifferent) {
  for (const char* folder : {"cards/", "cards_cb/"}) {
    // A new set for each folder: the 64 faces must differ within cards/ and within cards_cb/, but
    // a face is not compared with its namesake in the other folder. What is compared is the files'
    // bytes, not decoded pixels.
    std::set<std::vector<Uint8>> seen;
    for (const char* prefix : {"animal", "vege", "school", "party"}) {
      for (int i = 1; i <= 16; ++i) {
        std::ifstream in(Find("images/" + std::string(folder) + prefix + std::to_string(i) + ".png"), std::ios::binary);
        // The extra parentheses round the first iterator keep this from being parsed as a function
        // declaration.
        std::vector<Uint8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(seen.insert(bytes).second) << folder << prefix << i << " is the same picture as another face";
      }
    }
  }
}

// Light and dark, as a player who cannot tell the colours apart sees them: one bit per pixel of
// a patch of the card's ground (away from the picture in the middle), lighter or darker than
// the patch's mean.
std::vector<bool> GroundInGrey(const std::string& path) {
  std::vector<bool> bits;
  SDL_Surface* loaded = IMG_Load(Find("images/" + path + ".png").c_str());
  // No bits stands for a picture that could not be loaded; the pattern test asserts against it
  // before comparing.
  if (loaded == nullptr) return bits;
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  std::vector<double> grey;
  // The patch is given as fractions of a 230 by 300 card, so it scales with the picture. At that
  // size it spans x 22 to 79 and y 240 to 269: 58 by 30, or 1740 bits.
  const int x0 = surface->w * 22 / 230, x1 = surface->w * 80 / 230;
  const int y0 = surface->h * 240 / 300, y1 = surface->h * 270 / 300;
  for (int y = y0; y < y1; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = x0; x < x1; ++x) {
      const Uint32 p = row[x];
      // Weights for perceived brightness, adding up to 1: pure red comes to 76.5 and pure green to
      // 150.45, so equally strong colours still differ in grey.
      grey.push_back(0.3 * ((p >> 16) & 0xFF) + 0.59 * ((p >> 8) & 0xFF) + 0.11 * (p & 0xFF));
    }
  }
  SDL_FreeSurface(surface);
  double mean = 0;
  for (const double g : grey) mean += g / static_cast<double>(grey.size());
  // Measuring against the patch's own mean removes its overall brightness: two grounds with the
  // same pattern in different shades give much the same bits, and only the pattern is left to
  // compare.
  for (const double g : grey) bits.push_back(g > mean);
  return bits;
}

TEST_F(ImageLibrary, TheColourBlindSafeSetsDifferInPatternNotOnlyInColour) {
  const char* prefixes[] = {"animal", "vege", "school", "party"};
  std::vector<std::vector<bool>> grounds;
  for (const char* prefix : prefixes) grounds.push_back(GroundInGrey("cards_cb/" + std::string(prefix) + "1"));
  for (std::size_t a = 0; a < grounds.size(); ++a) {
    ASSERT_FALSE(grounds[a].empty()) << prefixes[a];
    // Starting at a + 1 compares each pair once, six pairs for four sets. The inner loop indexes
    // both grounds with one counter, so the pictures must be of equal size.
    for (std::size_t b = a + 1; b < grounds.size(); ++b) {
      std::size_t differing = 0;
      for (std::size_t i = 0; i < grounds[a].size(); ++i) differing += grounds[a][i] != grounds[b][i];
      // More than a sixth of the bits must differ: with 1740 bits, at least 291. Multiplying
      // instead of dividing keeps this in whole numbers.
      EXPECT_GT(differing * 6, grounds[a].size()) << prefixes[a] << " and " << prefixes[b] << " look alike in grey";
    }
  }
  // The sets in colour share their ground: colour is all that tells them apart there.
  const auto animal = GroundInGrey("cards/animal1");
  const auto vege = GroundInGrey("cards/vege1");
  std::size_t differing = 0;
  for (std::size_t i = 0; i < animal.size(); ++i) differing += animal[i] != vege[i];
  EXPECT_LT(differing * 6, animal.size());
}

TEST(SoundLibrary, EveryClipALayoutNamesIsASoundAndTheMusicLoopsWithoutAClick) {
  std::set<std::string> clips = NamedInLayouts("audio", "clip");
  clips.insert("sfx/click");
  // Added by hand so that the loop check below runs even if no layout names the theme.
  clips.insert("music/theme");
  for (const auto& clip : clips) {
    const fs::path file = Find("sounds/" + clip + ".wav");
    ASSERT_FALSE(file.empty()) << "no sound for \"" << clip << "\"";
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    ASSERT_NE(SDL_LoadWAV(file.c_str(), &spec, &buffer, &length), nullptr) << file << ": " << SDL_GetError();
    // The buffer is read as 16-bit samples below, so the format has to be settled first; `length`
    // is in bytes, hence half as many samples.
    ASSERT_EQ(spec.format, AUDIO_S16LSB);
    const auto* samples = reinterpret_cast<const Sint16*>(buffer);
    const std::size_t count = length / 2;
    int loudest = 0;
    double step = 0;
    for (std::size_t i = 0; i < count; ++i) {
      loudest = std::max(loudest, std::abs(static_cast<int>(samples[i])));
      if (i > 0) step += std::abs(samples[i] - samples[i - 1]);
    }
    EXPECT_GT(loudest, 3000) << clip << " is (nearly) silent";
    if (clip == "music/theme") {
      // Whole-number division drops the fraction, so a single-channel track must last at least 21
      // seconds: at 44100 Hz, 926100 samples.
      EXPECT_GT(count / static_cast<std::size_t>(spec.freq), 20u) << "the music is too short to loop";
      // Going round from the last sample to the first is no bigger a jump than the track makes.
      const double averageStep = step / static_cast<double>(count - 1);
      // The allowed jump grows with how lively the track is: an average step of 300 permits
      // anything under 2600. The fixed 200 leaves room for very smooth music.
      EXPECT_LT(std::abs(samples[count - 1] - samples[0]), 8 * averageStep + 200);
    }
    SDL_FreeWAV(buffer);
  }
}

}  // namespace
