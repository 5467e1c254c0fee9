#pragma once
// Every picture and sound the game loads, by resource path, with how to make it; and the
// resource paths the layouts name, so that none of them is left without a file.
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Studio.h"

namespace assetgen {

struct ImageRecipe {
  std::string path;  // "cards/animal3"
  std::function<Canvas(Studio&)> draw;
};

struct SoundRecipe {
  std::string clip;  // "sfx/click"
  std::function<std::vector<float>()> make;
};

std::vector<ImageRecipe> ImageRecipes();
std::vector<SoundRecipe> SoundRecipes();

struct LayoutNames {
  std::set<std::string> images;
  std::set<std::string> clips;
};
// The image paths and sound clips named anywhere in the layout files under `folder`.
LayoutNames ScanLayouts(const std::filesystem::path& folder);

}  // namespace assetgen
