#pragma once
// A behaviour of the game: a screen, a popup, a list entry or a manager, handed the game's
// context by whoever builds it (the behaviour registry, the context itself) before it wakes.
#include "Scripts/GameContext.h"
#include "Vastion/Gaia/Base/LayoutBase.h"
#include "Vastion/Gaia/Base/PopupBase.h"

namespace pairly {

template <class Base = vastion::ContextBehaviour>
class GameBehaviour : public Base {
 public:
  void BindGame(GameContext& game) {
    m_game = &game;
    this->BindContext(game);
  }
  // The game's managers, clock and random source, as this behaviour was built with them.
  GameContext& Game() const {
    if (m_game == nullptr) vastion::ContextBehaviour::Unbound(*this);
    return *m_game;
  }

 private:
  GameContext* m_game = nullptr;
};

using GameScreen = GameBehaviour<vastion::LayoutBase>;
using GamePopup = GameBehaviour<vastion::PopupBase>;

// Hands `game` to a behaviour that takes it (a game behaviour, or a framework one such as the
// error popup); others need nothing.
template <class T>
void BindBehaviour(T& behaviour, GameContext& game) {
  if constexpr (requires { behaviour.BindGame(game); }) {
    behaviour.BindGame(game);
  } else if constexpr (requires { behaviour.BindContext(game); }) {
    behaviour.BindContext(game);
  }
}

}  // namespace pairly
