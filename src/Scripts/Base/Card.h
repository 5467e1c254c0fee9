#pragma once
// One card of a match board. The board's slots each carry one; the deal makes free-standing
// cards and copies them into the slots.
#include <string>

#include "Engine/Core/Component.h"

namespace pairly {

class Card : public engine::Component {
 public:
  std::string backCard;   // image path of the back, shown face down
  std::string frontCard;  // image path of the face
  std::string nameCard;   // "card" + position in the deal
  std::string pairNameCard;
  bool hasPaired = false;
  bool isFliped = false;

  void CopyData(const Card& card);
  // Shows the face (or the back) on the slot's image.
  void ChangeSide(bool toFront);

  void DescribeAll(engine::Description& out) const override;
};

}  // namespace pairly
