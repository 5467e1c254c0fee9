/*
 * Turns extensionless resource paths into files: text is read whole into memory, while images and
 * sounds are only resolved to a path, looked up in two content folders.
 */
#include "Engine/Resources/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Engine/App/Application.h"

namespace engine {

std::optional<TextResource> Resources::LoadText(const std::string& path) {
  // Binary mode keeps the bytes as stored, with no line-ending translation on Windows.
  std::ifstream in(Application::contentPath() + "/" + path + ".txt", std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  // The folders are dropped from the name: "strings/bundlestring_en" is stored as
  // "bundlestring_en".
  return TextResource{std::filesystem::path(path).filename().string(), text.str()};
}

namespace {

// The shipped content first, then what the build generated; the shipped path when neither has it.
std::string FindContentFile(const std::string& relative) {
  const std::string shipped = Application::contentPath() + "/" + relative;
  const std::string& generated = Application::generatedContentPath();
  // An empty generated path means there is no second folder to try.
  if (generated.empty() || std::filesystem::exists(shipped)) return shipped;
  const std::string made = generated + "/" + relative;
  return std::filesystem::exists(made) ? made : shipped;
}

}  // namespace

std::string Resources::ImageFile(const std::string& path) { return FindContentFile("images/" + path + ".png"); }

std::string Resources::SoundFile(const std::string& path) { return FindContentFile("sounds/" + path + ".wav"); }

// ImageFile returns a path even when neither folder has the file, so existence is tested again
// here.
bool Resources::ImageExists(const std::string& path) { return std::filesystem::exists(ImageFile(path)); }

}  // namespace engine
