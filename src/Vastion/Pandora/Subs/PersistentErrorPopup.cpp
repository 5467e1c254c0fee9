#include "Vastion/Pandora/Subs/PersistentErrorPopup.h"

#include "Engine/Engine.h"
#include "Engine/Layout/LayoutLoader.h"
#include "Vastion/Gaia/Base/PopupError.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Utils/DebugLog.h"

namespace vastion {
namespace {

std::unique_ptr<engine::Element> BuildPopup(Context& context) {
  auto& registry = context.engine().behaviours();
  if (!registry.Has("PopupError")) {
    registry.Register("PopupError", [&context](engine::Element& element) -> engine::Behaviour& {
      auto popup = std::make_unique<PopupError>();
      popup->BindContext(context);
      return element.AdoptComponent(std::move(popup));
    });
  }
  try {
    return engine::LayoutLoader::LoadPrefab("PopupError");
  } catch (const std::exception& broken) {
    // Shipped content that the layout tests check; without it there is nothing to show.
    WarningLog(std::string("the backend error popup cannot be built: ") + broken.what());
    return nullptr;
  }
}

}  // namespace

bool PersistentErrorPopup::IsShown() const {
  const engine::Element* element = m_element.get();
  return element != nullptr && element->activeSelf();
}

void PersistentErrorPopup::Show(const std::string& caption, std::function<void()> onButton) {
  if (engine::Element* old = m_element.get()) {
    old->SetActive(false);
    old->Destroy();
  }
  m_element.reset();
  std::unique_ptr<engine::Element> built = BuildPopup(Framework());
  if (!built) return;
  built->SetName(ElementName);
  built->MarkDontDestroyOnLoad();
  engine::Element& element = Framework().engine().world().AttachRoot(std::move(built));
  m_element = &element;

  auto* popup = element.GetComponent<PopupError>();
  if (popup == nullptr || popup->btnRetry == nullptr) return;
  if (popup->txtTitle != nullptr) popup->txtTitle->text = Framework().hermes().GetStringOr("PLAYFAB_ERROR_TITLE", "Error");
  if (auto* label = popup->btnRetry->element()->GetComponentInChildren<engine::Text>()) label->text = caption;
  engine::Ref<engine::Element> target(&element);
  popup->btnRetry->onClick.AddListener([target, onButton = std::move(onButton)] {
    if (target) target->SetActive(false);
    if (onButton) onButton();
  });

  // Gaia fills in the text and shows it; while it shows, Gaia ignores the back key.
  Gaia& gaia = Framework().gaia();
  gaia.popupError = &element;
  gaia.ShowPopupError();
}

}  // namespace vastion
