#pragma once
// Places the entries of a vertical list inside their container.
#include "Engine/Core/Element.h"

namespace vastion {

class UIHelper {
 public:
  // Makes `target` a child of `panel` (keeping its local layout values) and puts it at entry
  // `index`: entry 0 touches the panel's top edge, each next one `space` below the one before.
  static void CalculatePanelAndPositioningContent(int index, float space, engine::Element& panel,
                                                  engine::Element& target);
};

}  // namespace vastion
