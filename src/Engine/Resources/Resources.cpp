#include "Engine/Resources/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Engine/App/Application.h"

namespace engine {

std::optional<TextResource> Resources::LoadText(const std::string& path) {
  std::ifstream in(Application::contentPath() + "/" + path + ".txt", std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return TextResource{std::filesystem::path(path).filename().string(), text.str()};
}

std::string Resources::ImageFile(const std::string& path) {
  return Application::contentPath() + "/images/" + path + ".png";
}

std::string Resources::SoundFile(const std::string& path) {
  return Application::contentPath() + "/sounds/" + path + ".wav";
}

bool Resources::ImageExists(const std::string& path) { return std::filesystem::exists(ImageFile(path)); }

}  // namespace engine
