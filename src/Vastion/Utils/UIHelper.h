#pragma once
// Places the entries of a vertical list inside their container; shows or hides a bound part.
#include "Engine/Core/Component.h"
#include "Engine/Core/Element.h"

namespace vastion {

class UIHelper {
 public:
  // Makes `target` a child of `panel` (keeping its local layout values) and puts it at entry
  // `index`: entry 0 touches the panel's top edge, each next one `space` below the one before.
  static void CalculatePanelAndPositioningContent(int index, float space, engine::Element& panel,
                                                  engine::Element& target);

  // Shows or hides `element` (or the element of `component`); nothing for a part the layout
  // does not have.
  static void Show(engine::Element* element, bool shown);
  static void Show(const engine::Component* component, bool shown);
};

}  // namespace vastion
