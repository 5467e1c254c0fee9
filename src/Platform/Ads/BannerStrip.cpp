#include "Platform/Ads/BannerStrip.h"

#include <memory>

#include "Engine/Engine.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/Text.h"
#include "Platform/Ads/AdNetwork.h"

namespace platform::ads {

engine::Vec2 BannerCentre(const BannerSlot& slot) {
  constexpr float Margin = 4;
  // A 560 x 88 banner on the 1280 x 720 canvas gets left -356 and top 312; the other two sides are
  // mirrored.
  const float left = -engine::CanvasWidth / 2 + slot.size.x / 2 + Margin;
  const float right = -left;
  const float top = engine::CanvasHeight / 2 - slot.size.y / 2 - Margin;
  const float bottom = -top;
  switch (slot.anchor) {
    case BannerAnchor::TopLeft:
      return {left, top};
    case BannerAnchor::Top:
      return {0, top};
    case BannerAnchor::TopRight:
      return {right, top};
    case BannerAnchor::BottomLeft:
      return {left, bottom};
    case BannerAnchor::Bottom:
      return {0, bottom};
    case BannerAnchor::BottomRight:
      return {right, bottom};
    case BannerAnchor::Center:
      break;
  }
  return {0, 0};
}

BannerStrip::BannerStrip(const HouseAd& creative, const BannerSlot& slot) {
  auto root = std::make_unique<engine::Element>("adBanner");
  root->MarkDontDestroyOnLoad();
  root->size = slot.size;
  root->localPosition = BannerCentre(slot);
  auto& frame = root->AddComponent<engine::Image>();
  frame.color = {16, 18, 42, 255};
  frame.cornerRadius = 10;
  frame.raycastTarget = true;

  engine::Element& picture = root->AddChild("bannerPicture");
  picture.size = {slot.size.x - 6, slot.size.y - 6};
  auto& image = picture.AddComponent<engine::Image>();
  image.path = creative.picture;
  image.cornerRadius = 8;

  engine::Element& badge = root->AddChild("txtAdBadge");
  badge.size = {44, 24};
  badge.localPosition = {slot.size.x / 2 - 28, slot.size.y / 2 - 16};
  auto& badgeBack = badge.AddComponent<engine::Image>();
  badgeBack.color = {255, 200, 40, 255};
  badgeBack.cornerRadius = 6;
  auto& text = badge.AddComponent<engine::Text>();
  text.text = "Ad";
  text.fontSize = 18;
  text.bold = true;
  text.color = {30, 30, 40, 255};

  m_element = &engine::Engine::Current().world().AttachRoot(std::move(root));
  AdNetwork::Current().AddBanner(*m_element.get());
}

BannerStrip::~BannerStrip() {
  // The world owns the element, so it may be gone before this object is.
  if (engine::Element* element = m_element.get()) element->Destroy();
}

}  // namespace platform::ads
