/*
 * Looks up the popup's button and texts when it wakes.
 */
#include "Vastion/Gaia/Base/PopupError.h"

#include "Engine/Layout/FieldBinder.h"

namespace vastion {

void PopupError::Awake() {
  engine::FieldBinder bind(*element(), "PopupError");
  btnRetry = bind.Get<engine::Button>("btnRetry");
  txtDesc = bind.Get<engine::Text>("txtDesc");
  // Searched for without the binder, as this text is optional.
  if (engine::Element* title = element()->Find("txtTitle")) txtTitle = title->GetComponent<engine::Text>();
}

}  // namespace vastion
