#pragma once
// How a turning picture (a card) answers the player: a short cue after a move — a glow that
// pulses for a success, a shake with a red tint for a miss — and whether its turns are drawn as
// flips or, for a player who asked for less motion, as fades. The game sets it; the renderer
// draws it; the headless backend only keeps it.
#include "Engine/Core/Component.h"

namespace engine {

class Feedback : public Component {
 public:
  enum class Cue { None, Success, Miss };
  // How long a cue moves (the pulse, the shake); a success keeps a still glow after it.
  static constexpr double CueSeconds = 0.45;

  bool reduceMotion = false;

  Cue cue() const { return m_cue; }
  // The engine's time when the cue was given.
  double cueStartedAt() const { return m_startedAt; }
  void Show(Cue cue);
  void Clear() { m_cue = Cue::None; }

 private:
  Cue m_cue = Cue::None;
  double m_startedAt = 0;
};

}  // namespace engine
