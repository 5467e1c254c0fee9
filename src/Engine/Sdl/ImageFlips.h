#pragma once
// The cards' turns are drawn the same by every backend (Engine/Draw); the window's code names them here.
#include "Engine/Draw/ImageFlips.h"

namespace engine::sdl {
using draw::ImageFlips;
}  // namespace engine::sdl
