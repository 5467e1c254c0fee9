#pragma once
// Plain shapes for panels and controls: filled rectangles with smooth rounded corners, soft
// shadows and circles. A corner is a small cached coverage texture tinted at draw time, so an
// opaque rounded panel costs four small copies and three fills. A large see-through panel (a
// popup's backdrop) or a shadow is drawn once into a texture of its own and copied after: the
// software renderer blends a plain copy several times faster than a filled rectangle.
#include <array>
#include <cstdint>
#include <map>
#include <tuple>

#include <SDL.h>

#include "Engine/Core/Geometry.h"
#include "Engine/Draw/DrawList.h"
#include "Engine/Draw/Surface.h"
#include "Engine/Sdl/SdlHandles.h"

namespace engine::sdl {

class ShapePainter final : public draw::Shapes {
 public:
  // The baked shapes of a few screens at 1280x720 (a full-screen backdrop is 3.5 MB); what the
  // shown frame uses is kept whatever its size.
  static constexpr std::size_t DefaultBakedBudgetBytes = 8u << 20;

  // Draws into `list`; makes its textures on `renderer`.
  ShapePainter(SDL_Renderer* renderer, draw::DrawList& list, std::size_t bakedBudgetBytes = DefaultBakedBudgetBytes)
      : m_renderer(renderer), m_list(list), m_bakedBudgetBytes(bakedBudgetBytes) {}

  using PixelRect = draw::PixelRect;
  void FillRect(const PixelRect& rect, Color color) override;
  // `radius` in pixels, clamped to half the shorter side.
  void FillRoundedRect(const PixelRect& rect, int radius, Color color) override;
  // A blurred dark shape under `rect`, `spread` pixels wide, as light from above casts it.
  void SoftShadow(const PixelRect& rect, int radius, int spread, unsigned char alpha) override;

  // The outline of `rect`, `thickness` pixels wide, drawn inside it.
  void Frame(const PixelRect& rect, int thickness, Color color) override;

  // Lets the least lately drawn baked shapes go while they hold more than the budget.
  void EndFrame();
  std::size_t bakedBytes() const { return m_bakedBytes; }

 private:
  // Top-left, top-right, bottom-left, bottom-right quarter discs of `radius` pixels.
  const std::array<TextureHandle, 4>& Corners(int radius);
  using BakeKey = std::tuple<int, int, int, int, int, std::uint32_t>;  // kind, width, height, radius, spread, colour
  SDL_Texture* Baked(const BakeKey& key);

  SDL_Renderer* m_renderer;
  draw::DrawList& m_list;
  std::map<int, std::array<TextureHandle, 4>> m_corners;
  struct BakedShape {
    TextureHandle texture;
    std::uint64_t lastUsed = 0;
    std::size_t bytes = 0;
  };
  std::map<BakeKey, BakedShape> m_baked;
  std::size_t m_bakedBudgetBytes;
  std::size_t m_bakedBytes = 0;
  std::uint64_t m_frame = 0;
};

}  // namespace engine::sdl
