#pragma once
// The board's accessibility choices given at start (`pairly --reduce-motion`,
// `--colour-blind-faces`, `--more-time`, each also as `--no-…`): written into the saved
// settings record before first loading reads it, as an options screen would. A choice not given
// keeps what the record holds.
#include <optional>

namespace vastion {
class Hestia;
}

namespace pairly {

struct BoardChoices {
  std::optional<bool> reduceMotion;
  std::optional<bool> colourBlindFaces;
  std::optional<bool> moreTimeToLook;

  bool any() const { return reduceMotion || colourBlindFaces || moreTimeToLook; }
};

// Saves the choices given into the settings file (nothing is written when none is given).
void SaveBoardChoices(vastion::Hestia& hestia, const BoardChoices& choices);

}  // namespace pairly
