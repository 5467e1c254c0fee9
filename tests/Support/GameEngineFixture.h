#pragma once
// A headless engine with the game's context over it, made again with every new engine as
// StartGame makes it: every manager is there, awake, before any screen is built.
#include <memory>
#include <string>

#include "Scripts/GameApp.h"
#include "Scripts/GameContext.h"
#include "Support/EngineFixture.h"
#include "Vastion/Gaia/Gaia.h"

namespace testsupport {

class GameEngineFixture : public EngineFixture {
 protected:
  void EngineStarted() override { context = pairly::GameContext::Create(*engine); }
  pairly::GameContext& Game() const { return *context; }
  // Whether the popup under `key` is the one open now.
  bool IsPopupOpen(const std::string& key) const { return pairly::IsPopupOpen(context->gaia(), key); }

  // Made after the engine and gone after it (EngineFixture::TearDown ends the engine first).
  std::unique_ptr<pairly::GameContext> context;
};

}  // namespace testsupport
