#pragma once
// What one frame draws, as the list of a backend's calls: recorded while the element tree is
// walked, compared with the list shown last (a still screen records the same list again and is
// not drawn again), and played by the backend when it differs. Pictures and texts are named by
// the backend's handle: a handle always shows the same pixels, and the caches keep every one
// the last frame used.
#include <cstdint>
#include <vector>

#include "Engine/Core/Geometry.h"
#include "Engine/Draw/Surface.h"

namespace engine::draw {

class DrawList {
 public:
  struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    Box() = default;
    explicit Box(const PixelRect& rect) : x(rect.x), y(rect.y), w(rect.w), h(rect.h) {}
    PixelRect rect() const { return PixelRect{x, y, w, h}; }
    friend bool operator==(const Box&, const Box&) = default;
  };
  // Rounded and Shadow come only from backends that draw shapes themselves (the browser's
  // canvas); the window backend bakes them into pictures and records copies.
  enum class Kind : std::uint8_t { Clear, Fill, Copy, Clip, NoClip, Rounded, Shadow };
  struct Command {
    Kind kind = Kind::Fill;
    Blend blend = Blend::None;
    bool wholeSource = true;
    Color color;
    Texture texture = nullptr;
    int radius = 0;  // Rounded, Shadow
    int spread = 0;  // Shadow
    Box source;
    Box target;
    friend bool operator==(const Command&, const Command&) = default;
  };

  void Reset();
  // The whole output in `color` (the letter-box bars).
  void Clear(Color color);
  void Fill(const PixelRect& rect, Color color, Blend blend);
  // `source` of `texture` (all of it when null) into `target`, its colours multiplied by `tint`.
  void Copy(Texture texture, const PixelRect* source, const PixelRect& target, Color tint, Blend blend);
  void Rounded(const PixelRect& rect, int radius, Color color);
  void Shadow(const PixelRect& rect, int radius, int spread, Color color);
  // Later calls draw only inside `rect` (everywhere when null).
  void SetClip(const PixelRect* rect);
  // The clip in force (null: none).
  const PixelRect* clip() const { return m_clipped ? &m_clip : nullptr; }

  const std::vector<Command>& commands() const { return m_commands; }
  std::size_t size() const { return m_commands.size(); }
  friend bool operator==(const DrawList& a, const DrawList& b) { return a.m_commands == b.m_commands; }

 private:
  std::vector<Command> m_commands;
  PixelRect m_clip{};
  bool m_clipped = false;
};

}  // namespace engine::draw
