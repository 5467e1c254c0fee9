#pragma once
// One card of a match board. The board's slots each carry one; the deal makes free-standing
// cards and copies them into the slots.
#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Ui/Feedback.h"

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
  // The slot's answer to the attempt it was part of: a pair found, a wrong pair, or nothing
  // (turned back). `reduceMotion` makes its turns fades and its cues still.
  void ShowFeedback(engine::Feedback::Cue cue);
  void SetReduceMotion(bool reduceMotion);
  engine::Feedback::Cue Feedback() const;

  // Visible: "feedback" = "matched" or "wrong" while the slot shows one.
  void DescribeVisible(engine::Description& out) const override;
  void DescribeAll(engine::Description& out) const override;

 private:
  engine::Feedback* SlotFeedback();
};

}  // namespace pairly
