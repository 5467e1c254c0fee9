#pragma once
// Full-screen pictures (1280 x 720): the match backgrounds, the seasonal scenes (match
// background, home background, banner) and the loading screen's ground.
#include <string>
#include <vector>

#include "Studio.h"

namespace assetgen {

constexpr int SceneWidth = 1280;
constexpr int SceneHeight = 720;

enum class Scenery { Table, Grass, TreeDown, Wood, Comic, Futuristic, Watercolor };

// A season (or the gold rush): its colours, its emoji and what falls through its sky.
struct Season {
  std::string word;  // the folder word: "christmas", "hallowen", ... "goldrush"
  Colour top;
  Colour bottom;
  std::vector<char32_t> decor;
  enum class Sky { Snow, Stars, Dots, Hearts, Bubbles, Leaves, Gold } sky;
};
const std::vector<Season>& Seasons();

Canvas DrawScenery(Studio& studio, Scenery scenery);
// The match background of a season: calm in the middle, where the cards lie.
Canvas DrawSeasonBoard(Studio& studio, const Season& season);
// The home screen's background while the season runs: its colours and falling sky, kept off
// the title. Its emoji come apart (DrawSeasonDecoration), for the screen to place clear of its
// controls.
Canvas DrawSeasonHome(Studio& studio, const Season& season);
// One of the season's emoji on its own, with transparent edges, `index` going round them.
constexpr int DecorationSide = 256;
Canvas DrawSeasonDecoration(Studio& studio, const Season& season, int index);
// The season's banner on the events screen (640 x 320, rounded).
Canvas DrawSeasonBanner(Studio& studio, const Season& season);
Canvas DrawLoadingGround(Studio& studio);
// The menus' grounds: the palette's deep blue, each with its own touch.
enum class MenuGround { Home, Campaign, Freeplay };
Canvas DrawMenuGround(Studio& studio, MenuGround ground);
// A small copy, as the stores show a background.
Canvas Preview(const Canvas& scene);

}  // namespace assetgen
