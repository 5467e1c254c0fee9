#pragma once
// Frame pacing is shared by the backends' loops (Engine/Draw); the window's code names it here.
#include "Engine/Draw/FramePacer.h"

namespace engine::sdl {
using draw::FramePacer;
}  // namespace engine::sdl
