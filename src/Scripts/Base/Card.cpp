#include "Scripts/Base/Card.h"

#include "Engine/Core/Element.h"
#include "Engine/Ui/Image.h"

namespace pairly {

void Card::CopyData(const Card& card) {
  backCard = card.backCard;
  frontCard = card.frontCard;
  nameCard = card.nameCard;
  pairNameCard = card.pairNameCard;
  hasPaired = card.hasPaired;
  isFliped = card.isFliped;
}

void Card::ChangeSide(bool toFront) {
  if (element() == nullptr) return;
  if (auto* image = element()->GetComponent<engine::Image>()) image->path = toFront ? frontCard : backCard;
}

void Card::DescribeAll(engine::Description& out) const {
  out.emplace_back("nameCard", nameCard);
  out.emplace_back("pairNameCard", pairNameCard);
  out.emplace_back("frontCard", frontCard);
  out.emplace_back("hasPaired", hasPaired ? "true" : "false");
}

}  // namespace pairly
