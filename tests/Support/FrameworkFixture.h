#pragma once
// A headless engine with the framework's context over it (its managers made and awake before
// anything runs), made again with every new engine: for tests of the framework alone.
#include <memory>

#include "Support/EngineFixture.h"
#include "Vastion/Context.h"

namespace testsupport {

class FrameworkFixture : public EngineFixture {
 protected:
  void EngineStarted() override { framework = vastion::Context::Create(*engine); }

  // Made after the engine and gone after it (EngineFixture::TearDown ends the engine first).
  std::unique_ptr<vastion::Context> framework;
};

}  // namespace testsupport
