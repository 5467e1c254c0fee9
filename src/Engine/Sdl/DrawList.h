#pragma once
// What one frame draws, as the list of the renderer's calls: recorded while the element tree is
// walked, compared with the list shown last (a still screen records the same list again and is
// not drawn again), and played onto the SDL renderer when it differs. Textures are named by
// pointer: the caches never change a texture's pixels, and keep every texture the last frame used.
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "Engine/Core/Geometry.h"

namespace engine::sdl {

class DrawList {
 public:
  void Reset();
  // The whole output in `color` (the letter-box bars).
  void Clear(Color color);
  void Fill(const SDL_Rect& rect, Color color, SDL_BlendMode blend);
  // `source` of `texture` (all of it when null) into `target`, its colours multiplied by `tint`.
  void Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_Rect& target, Color tint, SDL_BlendMode blend);
  // Later calls draw only inside `rect` (everywhere when null).
  void SetClip(const SDL_Rect* rect);
  // The clip in force (null: none).
  const SDL_Rect* clip() const { return m_clipped ? &m_clip : nullptr; }

  void Play(SDL_Renderer* renderer) const;
  std::size_t size() const { return m_commands.size(); }
  friend bool operator==(const DrawList& a, const DrawList& b) { return a.m_commands == b.m_commands; }

 private:
  struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    Box() = default;
    explicit Box(const SDL_Rect& rect) : x(rect.x), y(rect.y), w(rect.w), h(rect.h) {}
    SDL_Rect rect() const { return SDL_Rect{x, y, w, h}; }
    friend bool operator==(const Box&, const Box&) = default;
  };
  enum class Kind : std::uint8_t { Clear, Fill, Copy, Clip, NoClip };
  struct Command {
    Kind kind = Kind::Fill;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    bool wholeSource = true;
    Color color;
    SDL_Texture* texture = nullptr;
    Box source;
    Box target;
    friend bool operator==(const Command&, const Command&) = default;
  };

  std::vector<Command> m_commands;
  SDL_Rect m_clip{};
  bool m_clipped = false;
};

}  // namespace engine::sdl
