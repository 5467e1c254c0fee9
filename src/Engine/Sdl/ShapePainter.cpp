#include "Engine/Sdl/ShapePainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Engine/Sdl/DropLeastRecent.h"

namespace engine::sdl {
namespace {

// Coverage of the pixel (x, y) by a disc of `radius` centred on the corner at (cx, cy).
std::uint32_t CornerPixel(int x, int y, float cx, float cy, float radius) {
  // Measured from the pixel's centre, with a soft edge one pixel wide. For radius 8 and the disc
  // centred at 8,8, pixel 2,2 is 7.78 away: 8 - 7.78 + 0.5 = 0.72, alpha 184.
  const float dx = static_cast<float>(x) + 0.5f - cx;
  const float dy = static_cast<float>(y) + 0.5f - cy;
  const float coverage = std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
  const auto alpha = static_cast<std::uint32_t>(std::lround(coverage * 255.0f));
  // White, so that the colour given at copy time decides the tint and one set serves panels of
  // different colours.
  return (alpha << 24) | 0x00FFFFFFu;
}

TextureHandle MakeCorner(SDL_Renderer* renderer, int radius, bool right, bool bottom) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(radius) * static_cast<std::size_t>(radius));
  const float r = static_cast<float>(radius);
  // The disc's centre lies on the texture's inner corner: a left corner has it on its right edge,
  // a right corner at 0.
  const float cx = right ? 0.0f : r;
  const float cy = bottom ? 0.0f : r;
  for (int y = 0; y < radius; ++y) {
    for (int x = 0; x < radius; ++x) pixels[static_cast<std::size_t>(y * radius + x)] = CornerPixel(x, y, cx, cy, r);
  }
  TextureHandle texture(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, radius, radius));
  if (texture) {
    SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), radius * 4);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  }
  return texture;
}

enum BakeKind { Panel = 0, Shadow = 1 };
constexpr long BakeFromPixels = 64 * 64;

std::uint32_t Pack(Color color) {
  return (static_cast<std::uint32_t>(color.a) << 24) | (static_cast<std::uint32_t>(color.r) << 16) |
         (static_cast<std::uint32_t>(color.g) << 8) | color.b;
}

// Signed distance to the box's edge: negative inside, 0 on it, positive outside. With half sizes
// 50 and 20 and radius 8, the centre gives -12 - 8 = -20 and the point 50,0 gives 8 - 8 = 0.
float RoundedBoxDistance(float x, float y, float halfWidth, float halfHeight, float radius) {
  const float qx = std::abs(x) - halfWidth + radius;
  const float qy = std::abs(y) - halfHeight + radius;
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

}  // namespace

SDL_Texture* ShapePainter::Baked(const BakeKey& key) {
  if (auto it = m_baked.find(key); it != m_baked.end()) {
    it->second.lastUsed = m_frame;
    return it->second.texture.get();
  }
  const auto [kind, width, height, cornerRadius, shadowSpread, packed] = key;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const float alpha = static_cast<float>(packed >> 24);
  const std::uint32_t rgb = packed & 0x00FFFFFFu;
  // A panel: its rounded shape; a shadow: `size` pixels of fading dark around a rounded box.
  const float spread = static_cast<float>(shadowSpread);
  const float halfWidth = static_cast<float>(width) / 2 - spread;
  const float halfHeight = static_cast<float>(height) / 2 - spread;
  const float radius = static_cast<float>(cornerRadius);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float d = RoundedBoxDistance(static_cast<float>(x) + 0.5f - static_cast<float>(width) / 2,
                                         static_cast<float>(y) + 0.5f - static_cast<float>(height) / 2, halfWidth, halfHeight,
                                         std::min({radius, halfWidth, halfHeight}));
      float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (kind == Shadow) {
        const float t = std::clamp(1 - (d + spread * 0.25f) / (spread * 1.25f), 0.0f, 1.0f);
        coverage = t * t;
      }
      pixels[static_cast<std::size_t>(y * width + x)] = (static_cast<std::uint32_t>(std::lround(alpha * coverage)) << 24) | rgb;
    }
  }
  TextureHandle texture(SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height));
  if (!texture) return nullptr;
  SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), width * 4);
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  SDL_Texture* raw = texture.get();
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  m_baked.emplace(key, BakedShape{std::move(texture), m_frame, bytes});
  m_bakedBytes += bytes;
  return raw;
}

void ShapePainter::EndFrame() {
  // Every popup's backdrop and panel shadow is baked at its size: over a long session they
  // would add up to many screens' worth of pixels.
  DropLeastRecent(
      m_baked, m_frame, [this] { return m_bakedBytes > m_bakedBudgetBytes; },
      [this](const BakedShape& shape) { m_bakedBytes -= shape.bytes; });
  ++m_frame;
}

const std::array<TextureHandle, 4>& ShapePainter::Corners(int radius) {
  auto it = m_corners.find(radius);
  if (it != m_corners.end()) return it->second;
  std::array<TextureHandle, 4> corners{MakeCorner(m_renderer, radius, false, false), MakeCorner(m_renderer, radius, true, false),
                                       MakeCorner(m_renderer, radius, false, true), MakeCorner(m_renderer, radius, true, true)};
  return m_corners.emplace(radius, std::move(corners)).first->second;
}

void ShapePainter::FillRect(const PixelRect& rect, Color color) {
  if (rect.w <= 0 || rect.h <= 0 || color.a == 0) return;
  m_list.Fill(rect, color, color.a == 255 ? draw::Blend::None : draw::Blend::Alpha);
}

void ShapePainter::FillRoundedRect(const PixelRect& rect, int radius, Color color) {
  radius = std::min({radius, rect.w / 2, rect.h / 2});
  if (radius <= 0) {
    FillRect(rect, color);
    return;
  }
  if (color.a == 0) return;
  if (color.a < 255 && static_cast<long>(rect.w) * rect.h >= BakeFromPixels) {
    if (SDL_Texture* baked = Baked(BakeKey{Panel, rect.w, rect.h, radius, 0, Pack(color)})) {
      m_list.Copy(baked, nullptr, rect, Color{}, draw::Blend::Alpha);
      return;
    }
  }
  const auto& corners = Corners(radius);
  const PixelRect places[4] = {{rect.x, rect.y, radius, radius},
                              {rect.x + rect.w - radius, rect.y, radius, radius},
                              {rect.x, rect.y + rect.h - radius, radius, radius},
                              {rect.x + rect.w - radius, rect.y + rect.h - radius, radius, radius}};
  for (int i = 0; i < 4; ++i) {
    SDL_Texture* corner = corners[static_cast<std::size_t>(i)].get();
    if (corner == nullptr) continue;
    m_list.Copy(corner, nullptr, places[i], color, draw::Blend::Alpha);
  }
  // The middle column spans the whole height; the two side strips lie between the corners.
  FillRect(PixelRect{rect.x + radius, rect.y, rect.w - 2 * radius, rect.h}, color);
  FillRect(PixelRect{rect.x, rect.y + radius, radius, rect.h - 2 * radius}, color);
  FillRect(PixelRect{rect.x + rect.w - radius, rect.y + radius, radius, rect.h - 2 * radius}, color);
}

void ShapePainter::SoftShadow(const PixelRect& rect, int radius, int spread, unsigned char alpha) {
  if (spread <= 0) return;
  const PixelRect shape{rect.x - spread, rect.y - spread + spread / 2, rect.w + 2 * spread, rect.h + 2 * spread};
  if (SDL_Texture* baked = Baked(BakeKey{Shadow, shape.w, shape.h, radius, spread, Pack(Color{10, 12, 40, alpha})})) {
    m_list.Copy(baked, nullptr, shape, Color{}, draw::Blend::Alpha);
  }
}

void ShapePainter::Frame(const PixelRect& rect, int thickness, Color color) {
  const int t = std::max(1, std::min(thickness, std::min(rect.w, rect.h) / 2));
  FillRect(PixelRect{rect.x, rect.y, rect.w, t}, color);
  FillRect(PixelRect{rect.x, rect.y + rect.h - t, rect.w, t}, color);
  FillRect(PixelRect{rect.x, rect.y + t, t, rect.h - 2 * t}, color);
  FillRect(PixelRect{rect.x + rect.w - t, rect.y + t, t, rect.h - 2 * t}, color);
}

}  // namespace engine::sdl
