/*
 * Holds a label's string and style as plain data, and describes itself by the string alone, even
 * when that is empty.
 */
#pragma once
#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Core/Geometry.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

class Text : public Component {
 public:
  std::string text;
  float fontSize = 28;
  bool bold = false;
  Color color{40, 40, 60, 255};
  TextAlign align = TextAlign::Center;

  void DescribeVisible(Description& out) const override { out.emplace_back("text", text); }
};

}  // namespace engine
