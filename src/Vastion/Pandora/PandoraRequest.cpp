#include "Vastion/Pandora/PandoraRequest.h"

#include <utility>

namespace vastion {

PandoraRequest PandoraRequest::Start() {
  PandoraRequest request;
  request.m_state = std::make_shared<State>();
  return request;
}

void PandoraRequest::Follow(const PandoraRequest& other) const {
  if (!m_state || done()) return;
  // A default-made `other` has no state but counts as done and given up, so it leaves here and the
  // push below has a state to work on.
  if (other.done()) {
    Settle(other.outcome());
    return;
  }
  other.m_state->followers.push_back(m_state);
}

void PandoraRequest::Failed(const platform::BackendError& error) const {
  if (m_state && !m_state->error) m_state->error = error;
}

const std::optional<platform::BackendError>& PandoraRequest::error() const {
  static const std::optional<platform::BackendError> none;
  return m_state ? m_state->error : none;
}

void PandoraRequest::await_suspend(engine::Task::Handle task) const {
  task.promise().ready = [state = m_state] { return state->outcome != Outcome::InFlight; };
}

void PandoraRequest::Settle(Outcome outcome) const {
  if (m_state) Settle(*m_state, outcome);
}

void PandoraRequest::Settle(State& state, Outcome outcome) {
  if (state.outcome != Outcome::InFlight) return;
  state.outcome = outcome;
  // The outcome is set before the followers are settled, so requests that follow each other in a
  // ring stop at the check above.
  for (const auto& follower : std::exchange(state.followers, {})) Settle(*follower, outcome);
}

}  // namespace vastion
