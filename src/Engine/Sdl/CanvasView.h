#pragma once
// The canvas view is shared by every backend (Engine/Draw); the window's code names it here.
#include "Engine/Draw/CanvasView.h"

namespace engine::sdl {
using draw::CanvasView;
}  // namespace engine::sdl
