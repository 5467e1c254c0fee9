#pragma once
// Plays a recorded draw list onto an SDL renderer.
#include <SDL.h>

#include "Engine/Draw/DrawList.h"

namespace engine::sdl {

// Handles in the list are SDL textures (ImageCache, TextCache, ShapePainter make them).
void Play(const draw::DrawList& list, SDL_Renderer* renderer);

inline SDL_Texture* ToSdl(draw::Texture texture) { return static_cast<SDL_Texture*>(const_cast<void*>(texture)); }
inline SDL_Rect ToSdl(const draw::PixelRect& rect) { return SDL_Rect{rect.x, rect.y, rect.w, rect.h}; }

}  // namespace engine::sdl
