#pragma once
// The shipped content: text resources by name path ("strings/bundlestring_en" reads
// content/strings/bundlestring_en.txt) and images by resource path.
#include <optional>
#include <string>

#include "Engine/Resources/TextResource.h"

namespace engine {

class Resources {
 public:
  static std::optional<TextResource> LoadText(const std::string& path);
  // The file behind an image path ("cards/animal3" → content/images/cards/animal3.png).
  static std::string ImageFile(const std::string& path);
  static std::string SoundFile(const std::string& path);
  static bool ImageExists(const std::string& path);
};

}  // namespace engine
