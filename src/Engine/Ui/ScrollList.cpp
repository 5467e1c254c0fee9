#include "Engine/Ui/ScrollList.h"

#include <algorithm>

namespace engine {

float ScrollList::MaxOffset() const {
  const Element* list = element();
  const Element* inner = content();
  if (list == nullptr || inner == nullptr) return 0;
  return axis == ScrollAxis::Vertical ? std::max(0.0f, inner->size.y - list->size.y)
                                      : std::max(0.0f, inner->size.x - list->size.x);
}

void ScrollList::ScrollTo(float newOffset) {
  m_offset = std::clamp(newOffset, 0.0f, MaxOffset());
  Element* inner = content();
  if (inner == nullptr) return;
  // Content is anchored at the list's top (or left) edge and moves against the scroll.
  const Element& list = *element();
  if (axis == ScrollAxis::Vertical) {
    inner->localPosition.y = (list.size.y - inner->size.y) * 0.5f + m_offset;
  } else {
    inner->localPosition.x = (inner->size.x - list.size.x) * 0.5f - m_offset;
  }
}

}  // namespace engine
