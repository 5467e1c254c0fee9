#pragma once
// One backend request as the task that sent it sees it: in flight until it settles, once, as
// succeeded (its own reply, or that of a retry or a recovery sign-in that took its place) or
// given up (it failed and nothing will answer it any more). A step-wise task awaits it and goes
// on in the first frame step after it settles, whatever else is in flight:
//
//   const bool saved = co_await pandora.playerPandora->SavePlayerDataOnline();
//   if (!saved) co_return;  // given up; error() tells why
//
// (The result goes through a variable: g++ 12 mishandles `co_await` on a temporary inside an
// `if` condition.)
//
// Copies share one request. A default-made handle stands for a request that was never sent: it
// is settled and did not succeed.
#include <memory>
#include <optional>
#include <vector>

#include "Engine/Tasks/Task.h"
#include "Platform/Backend/BackendError.h"

namespace vastion {

class PandoraRequest {
 public:
  enum class Outcome { InFlight, Succeeded, GivenUp };

  PandoraRequest() = default;
  // A request that has just been sent.
  static PandoraRequest Start();

  bool sent() const { return m_state != nullptr; }
  Outcome outcome() const { return m_state ? m_state->outcome : Outcome::GivenUp; }
  bool done() const { return outcome() != Outcome::InFlight; }
  bool succeeded() const { return outcome() == Outcome::Succeeded; }

  // The first settling counts; later ones change nothing.
  void Succeed() const { Settle(Outcome::Succeeded); }
  void GiveUp() const { Settle(Outcome::GivenUp); }
  // Settles as `other` does: the request that takes this one's place.
  void Follow(const PandoraRequest& other) const;
  // Keeps why the request failed (the first failure counts), whatever becomes of it then.
  void Failed(const platform::BackendError& error) const;
  // Why it failed; none while it has not (or was never sent).
  const std::optional<platform::BackendError>& error() const;

  bool await_ready() const noexcept { return done(); }
  void await_suspend(engine::Task::Handle task) const;
  // Whether the request succeeded.
  bool await_resume() const noexcept { return succeeded(); }

 private:
  struct State {
    Outcome outcome = Outcome::InFlight;
    std::optional<platform::BackendError> error;
    std::vector<std::shared_ptr<State>> followers;
  };
  void Settle(Outcome outcome) const;
  static void Settle(State& state, Outcome outcome);

  std::shared_ptr<State> m_state;
};

}  // namespace vastion
