// assetgen: draws every picture and synthesises every sound the game loads, into a content
// folder (images/<path>.png, sounds/<clip>.wav). Run by the build; the repository keeps the
// recipes, not the files. Fonts are the only thing it reads: the emoji font for the pictures.
//
//   assetgen --out DIR [--layouts DIR] [--emoji-font FILE] [--format png|webp]
//
// --format webp writes the pictures as WebP (images/<path>.webp), for the web build.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "IconArt.h"
#include "PngFile.h"
#include "Recipes.h"
#include "Synth.h"
#include "WavFile.h"

namespace {

using namespace assetgen;

struct Arguments {
  std::filesystem::path out;
  std::filesystem::path layouts;
  std::string emojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
  std::string format = "png";
};

bool Parse(int argc, char** argv, Arguments& arguments) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--out") arguments.out = argv[i + 1];
    else if (flag == "--layouts") arguments.layouts = argv[i + 1];
    else if (flag == "--emoji-font") arguments.emojiFont = argv[i + 1];
    else if (flag == "--format") arguments.format = argv[i + 1];
    else return false;
  }
  return !arguments.out.empty() && argc % 2 == 1 && (arguments.format == "png" || arguments.format == "webp");
}

// Runs `jobs` on a few threads; each job gives an empty text or what went wrong.
std::vector<std::string> RunAll(const std::vector<std::function<std::string()>>& jobs) {
  std::atomic<std::size_t> next{0};
  std::mutex lock;
  std::vector<std::string> problems;
  const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 6u);
  std::vector<std::jthread> threads;
  for (unsigned w = 0; w < workers; ++w) {
    threads.emplace_back([&] {
      for (std::size_t i = next++; i < jobs.size(); i = next++) {
        std::string problem = jobs[i]();
        if (problem.empty()) continue;
        std::lock_guard guard(lock);
        problems.push_back(std::move(problem));
      }
    });
  }
  threads.clear();
  return problems;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  if (!Parse(argc, argv, arguments)) {
    std::fprintf(stderr, "usage: assetgen --out DIR [--layouts DIR] [--emoji-font FILE] [--format png|webp]\n");
    return 2;
  }
  std::string error;
  auto emoji = EmojiFont::Open(arguments.emojiFont, error);
  if (!emoji) {
    std::fprintf(stderr, "assetgen: %s\n", error.c_str());
    return 1;
  }
  Studio studio(*emoji);
  std::vector<ImageRecipe> images = ImageRecipes();
  std::vector<SoundRecipe> sounds = SoundRecipes();

  // Whatever else a layout names gets a plain picture or sound, and a line saying so.
  const LayoutNames named = ScanLayouts(arguments.layouts);
  for (const auto& path : named.images) {
    if (std::none_of(images.begin(), images.end(), [&](const auto& recipe) { return recipe.path == path; })) {
      std::printf("assetgen: no recipe for picture \"%s\"; drawing a plain icon\n", path.c_str());
      images.push_back({path, [path](Studio& s) { return DrawGenericIcon(s, path); }});
    }
  }
  for (const auto& clip : named.clips) {
    if (std::none_of(sounds.begin(), sounds.end(), [&](const auto& recipe) { return recipe.clip == clip; })) {
      std::printf("assetgen: no recipe for sound \"%s\"; making a plain blip\n", clip.c_str());
      sounds.push_back({clip, [clip] { return SynthBlip(clip); }});
    }
  }

  std::vector<std::function<std::string()>> jobs;
  for (const auto& recipe : images) {
    if (arguments.format == "webp") {
      jobs.emplace_back([&, recipe] { return WriteWebp(recipe.draw(studio), arguments.out / "images" / (recipe.path + ".webp")); });
    } else {
      jobs.emplace_back([&, recipe] { return WritePng(recipe.draw(studio), arguments.out / "images" / (recipe.path + ".png")); });
    }
  }
  for (const auto& recipe : sounds) {
    jobs.emplace_back([&, recipe] { return WriteWav(recipe.make(), SampleRate, arguments.out / "sounds" / (recipe.clip + ".wav")); });
  }
  const auto problems = RunAll(jobs);
  for (const auto& problem : problems) std::fprintf(stderr, "assetgen: %s\n", problem.c_str());
  if (!problems.empty()) return 1;
  std::printf("assetgen: %zu pictures and %zu sounds in %s\n", images.size(), sounds.size(), arguments.out.c_str());
  return 0;
}
