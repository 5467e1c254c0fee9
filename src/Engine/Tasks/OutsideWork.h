#pragma once
// Holds the engine's headless frames while work outside the engine (a request on another
// thread) is under way, from construction until the object goes: the answer it posts is then
// seen in the frame a test or a script waits on.
#include "Engine/Engine.h"

namespace engine {

class OutsideWork {
 public:
  explicit OutsideWork(Engine& engine) : m_engine(engine) { m_engine.BeginOutsideWork(); }
  ~OutsideWork() { m_engine.EndOutsideWork(); }
  OutsideWork(const OutsideWork&) = delete;
  OutsideWork& operator=(const OutsideWork&) = delete;

 private:
  Engine& m_engine;
};

}  // namespace engine
