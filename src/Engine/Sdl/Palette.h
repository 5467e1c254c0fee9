#pragma once
// The palette is shared by every backend (Engine/Draw); the window's code names it here.
#include "Engine/Draw/Palette.h"

namespace engine::sdl {
namespace palette = draw::palette;
}  // namespace engine::sdl
