// `pairly --screenshots DIR` draws every screen offscreen: one picture each, and the match board
// at each size a match deals; none blank, no two the same.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "Engine/Engine.h"
#include "Scripts/GameContext.h"
#include "Scripts/Screens.h"

namespace {

namespace fs = std::filesystem;

std::vector<Uint32> Pixels(const fs::path& file, int& width, int& height) {
  std::vector<Uint32> pixels;
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (loaded == nullptr) return pixels;
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  width = surface->w, height = surface->h;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    pixels.insert(pixels.end(), row, row + surface->w);
  }
  SDL_FreeSurface(surface);
  return pixels;
}

// The colours of a picture, counted up to one more than `enough`: a whole picture's worth of
// set insertions took most of this test's time under the sanitizers.
std::size_t ColoursUpTo(const std::vector<Uint32>& pixels, std::size_t enough) {
  std::set<Uint32> colours;
  for (const Uint32 pixel : pixels) {
    if (colours.insert(pixel).second && colours.size() > enough) break;
  }
  return colours.size();
}

TEST(Screenshots, EveryScreenIsDrawnAndNoPictureIsBlankOrTheSameAsAnother) {
  const fs::path folder = fs::temp_directory_path() / ("pairly-shots-test-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  const std::string command = std::string(PAIRLY_BIN_DIR) + "/pairly --screenshots " + folder.string() + " > " +
                              (folder.string() + ".log") + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << std::ifstream(folder.string() + ".log").rdbuf();

  IMG_Init(IMG_INIT_PNG);
  std::map<std::string, std::vector<Uint32>> shots;
  for (const auto& entry : fs::directory_iterator(folder)) {
    int width = 0, height = 0;
    auto pixels = Pixels(entry.path(), width, height);
    ASSERT_FALSE(pixels.empty()) << entry.path();
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    EXPECT_GT(ColoursUpTo(pixels, 50), 50u) << entry.path().filename() << " is (nearly) blank";
    shots.emplace(entry.path().stem().string(), std::move(pixels));
  }
  IMG_Quit();
  engine::Engine game{engine::EngineOptions{}};
  auto context = pairly::GameContext::Create(game);
  pairly::RegisterScreens(game, *context);
  const auto screens = game.screens().Names();
  EXPECT_GE(screens.size(), 6u);
  for (const auto& screen : screens) {
    EXPECT_TRUE(shots.contains(screen)) << "no picture of " << screen << "\n" << std::ifstream(folder.string() + ".log").rdbuf();
  }
  // The match board at every size a match deals, besides its own picture (40 cards).
  for (const char* board : {"APCampaign-tutorial", "APCampaign-10-cards", "APCampaign-20-cards", "APCampaign-100-cards"}) {
    EXPECT_TRUE(shots.contains(board)) << "no picture of " << board;
  }
  // A board played: a wrong pair face up, a pair found, and every face of the colour-blind set.
  for (const char* board : {"APCampaign-wrong-pair", "APCampaign-found-pair", "APCampaign-colour-blind-faces"}) {
    EXPECT_TRUE(shots.contains(board)) << "no picture of " << board;
  }
  for (auto a = shots.begin(); a != shots.end(); ++a) {
    for (auto b = std::next(a); b != shots.end(); ++b) EXPECT_NE(a->second, b->second) << a->first << " and " << b->first;
  }
  fs::remove_all(folder);
  fs::remove(folder.string() + ".log");
}

}  // namespace
