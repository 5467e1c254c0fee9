/*
 * Stamps a cue with engine time, or 0 without an engine.
 */
#include "Engine/Ui/Feedback.h"

#include "Engine/Engine.h"

namespace engine {

void Feedback::Show(Cue cue) {
  m_cue = cue;
  m_startedAt = Engine::HasCurrent() ? Engine::Current().time() : 0;
}

}  // namespace engine
