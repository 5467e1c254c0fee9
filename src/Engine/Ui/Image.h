#pragma once
#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Core/Geometry.h"

namespace engine {

// A picture by resource path ("cards/animal3"), or a plain coloured panel when it has none.
class Image : public Component {
 public:
  std::string path;
  Color color{255, 255, 255, 255};
  float cornerRadius = 0;
  // Whether the image catches pointer presses (a popup's dimmed backdrop blocks what is behind).
  bool raycastTarget = false;
  // Part of the image drawn, 0..1 from the left (progress bars).
  float fillAmount = 1;

  void DescribeVisible(Description& out) const override {
    if (!path.empty()) out.emplace_back("image", path);
  }
};

}  // namespace engine
