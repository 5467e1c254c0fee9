#pragma once
// A scrolling area: its `content` child holds the entries; the offset says how far it is
// scrolled (0 at the top or left).
#include "Engine/Core/Element.h"
#include "Engine/Ui/Selectable.h"

namespace engine {

enum class ScrollAxis { Vertical, Horizontal };

class ScrollList : public Selectable {
 public:
  ScrollAxis axis = ScrollAxis::Vertical;
  Element* content() const { return element() ? element()->FindChild("content") : nullptr; }
  float offset() const { return m_offset; }
  // The content's length beyond the visible area.
  float MaxOffset() const;
  void ScrollTo(float offset);
  void ScrollBy(float delta) { ScrollTo(m_offset + delta); }

 private:
  float m_offset = 0;
};

}  // namespace engine
