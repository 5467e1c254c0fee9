/*
 * Describes the slider by its value to two decimals, then adds what Selectable reports.
 */
#include "Engine/Ui/Slider.h"

#include <cstdio>

namespace engine {

void Slider::DescribeVisible(Description& out) const {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(m_value));
  out.emplace_back("value", buffer);
  Selectable::DescribeVisible(out);
}

}  // namespace engine
