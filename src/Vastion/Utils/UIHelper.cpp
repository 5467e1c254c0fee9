/*
 * Computes where a list entry sits inside its panel and switches elements on or off, passing over
 * null ones.
 */
#include "Vastion/Utils/UIHelper.h"

namespace vastion {

void UIHelper::CalculatePanelAndPositioningContent(int index, float space, engine::Element& panel,
                                                   engine::Element& target) {
  target.SetParent(panel);
  const float panelHeight = panel.size.y;
  const float itemHeight = target.size.y;
  // Positions are centre to centre, with y growing upward. For a panel of 400, items of 100 and a
  // space of 10, entry 0 is at 150 and entry 1 at 40.
  float y = panelHeight * 0.5f - itemHeight * 0.5f;
  if (index != 0) y -= static_cast<float>(index) * space + static_cast<float>(index) * itemHeight;
  target.localPosition = engine::Vec2{0, y};
}

void UIHelper::Show(engine::Element* element, bool shown) {
  if (element != nullptr) element->SetActive(shown);
}

void UIHelper::Show(const engine::Component* component, bool shown) {
  if (component != nullptr) Show(component->element(), shown);
}

}  // namespace vastion
