/*
 * Keeps a card's data apart from what its slot shows: the strings and flags live in the card,
 * while the picture and the cue live in components of its element. A card without an element can
 * still be filled and copied; its display calls then do nothing.
 */
#include "Scripts/Base/Card.h"

#include "Engine/Core/Element.h"
#include "Engine/Ui/Image.h"

namespace pairly {

using Cue = engine::Feedback::Cue;

// Copies data only; the slot's picture stays as it was until ChangeSide is called.
void Card::CopyData(const Card& card) {
  backCard = card.backCard;
  frontCard = card.frontCard;
  nameCard = card.nameCard;
  pairNameCard = card.pairNameCard;
  hasPaired = card.hasPaired;
  isFliped = card.isFliped;
}

// Leaves `isFliped` alone, so the caller keeps that flag in step.
void Card::ChangeSide(bool toFront) {
  if (element() == nullptr) return;
  if (auto* image = element()->GetComponent<engine::Image>()) image->path = toFront ? frontCard : backCard;
}

// Adds the component on first use, so null means only that there is no element.
engine::Feedback* Card::SlotFeedback() {
  if (element() == nullptr) return nullptr;
  auto* feedback = element()->GetComponent<engine::Feedback>();
  return feedback != nullptr ? feedback : &element()->AddComponent<engine::Feedback>();
}

void Card::ShowFeedback(Cue cue) {
  engine::Feedback* feedback = SlotFeedback();
  if (feedback == nullptr) return;
  if (cue == Cue::None) {
    feedback->Clear();
  } else {
    feedback->Show(cue);
  }
}

void Card::SetReduceMotion(bool reduceMotion) {
  if (engine::Feedback* feedback = SlotFeedback()) feedback->reduceMotion = reduceMotion;
}

// Being const, it looks without adding: a slot with no feedback component reads as None.
Cue Card::Feedback() const {
  const auto* feedback = element() != nullptr ? element()->GetComponent<engine::Feedback>() : nullptr;
  return feedback != nullptr ? feedback->cue() : Cue::None;
}

void Card::DescribeVisible(engine::Description& out) const {
  switch (Feedback()) {
    case Cue::Success: out.emplace_back("feedback", "matched"); break;
    case Cue::Miss: out.emplace_back("feedback", "wrong"); break;
    case Cue::None: break;
  }
}

void Card::DescribeAll(engine::Description& out) const {
  out.emplace_back("nameCard", nameCard);
  out.emplace_back("pairNameCard", pairNameCard);
  out.emplace_back("frontCard", frontCard);
  out.emplace_back("hasPaired", hasPaired ? "true" : "false");
  DescribeVisible(out);
}

}  // namespace pairly
