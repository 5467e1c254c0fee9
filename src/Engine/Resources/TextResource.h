#pragma once
// A text resource shipped with the game (a language table, a master-data table), found by name.
#include <string>

namespace engine {

struct TextResource {
  std::string name;  // the resource's own name, e.g. "bundlestring_en"
  std::string text;  // its whole content
};

}  // namespace engine
