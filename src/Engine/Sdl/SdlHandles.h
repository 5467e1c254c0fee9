/*
 * The overload chosen by pointer type lets one stateless deleter serve every alias below. A
 * unique_ptr skips its deleter for null, so the result of a failed create call can be stored
 * directly and then tested.
 */
#pragma once
// Owning handles for SDL objects: each frees its object with the library's own call.
#include <memory>

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

namespace engine::sdl {

// Handles must go before what their objects depend on: textures before their renderer, chunks
// before the mixer closes, fonts before TTF_Quit.
struct SdlDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
  void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
  void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};

using WindowHandle = std::unique_ptr<SDL_Window, SdlDeleter>;
using RendererHandle = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using TextureHandle = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SurfaceHandle = std::unique_ptr<SDL_Surface, SdlDeleter>;
using FontHandle = std::unique_ptr<TTF_Font, SdlDeleter>;
using ChunkHandle = std::unique_ptr<Mix_Chunk, SdlDeleter>;

}  // namespace engine::sdl
