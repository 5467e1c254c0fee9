/*
 * Loads a picture's pixels, scales them to the size asked for and keeps the result as a texture
 * per path and size. Get tries the textures first and falls back on LoadSource, which keeps pixels
 * for the current frame only; whether a file is missing or opaque is remembered beyond that.
 * EndFrame belongs after the frame's last Get, because it frees the pixels, trims the textures by
 * their last use and starts the next frame number.
 */
#include "Engine/Sdl/ImageCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Engine/Resources/Resources.h"
#include "Engine/Sdl/DropLeastRecent.h"

namespace engine::sdl {
namespace {


std::uint32_t* Row(SDL_Surface* surface, int y) {
  // The pitch counts bytes and may be more than four per pixel of width, so the step to a row is
  // made in bytes before the cast.
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch);
}

bool AllOpaque(SDL_Surface* surface) {
  for (int y = 0; y < surface->h; ++y) {
    const std::uint32_t* row = Row(surface, y);
    for (int x = 0; x < surface->w; ++x) {
      if ((row[x] >> 24) != 0xFF) return false;
    }
  }
  return true;
}

// Halves a picture, averaging each 2x2 block weighted by its coverage, so that transparent
// pixels do not darken the edges they border.
SurfaceHandle Halve(SDL_Surface* source) {
  // Rounds down, so of 5 columns the last is left out; a side of 1 stays 1, and the clamps below
  // then read its only row or column twice.
  const int width = std::max(1, source->w / 2);
  const int height = std::max(1, source->h / 2);
  SurfaceHandle half(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!half) return half;
  for (int y = 0; y < height; ++y) {
    std::uint32_t* out = Row(half.get(), y);
    const std::uint32_t* rows[2] = {Row(source, std::min(2 * y, source->h - 1)), Row(source, std::min(2 * y + 1, source->h - 1))};
    for (int x = 0; x < width; ++x) {
      std::uint32_t a = 0, r = 0, g = 0, b = 0;
      for (const std::uint32_t* row : rows) {
        for (int dx = 0; dx < 2; ++dx) {
          const std::uint32_t pixel = row[std::min(2 * x + dx, source->w - 1)];
          const std::uint32_t alpha = pixel >> 24;
          a += alpha;
          r += ((pixel >> 16) & 0xFF) * alpha;
          g += ((pixel >> 8) & 0xFF) * alpha;
          b += (pixel & 0xFF) * alpha;
        }
      }
      // The colour is divided by the summed alpha, not by 4: one opaque red pixel beside three
      // clear ones gives full red at alpha 63. Four clear pixels would divide by zero, hence the
      // case for 0.
      out[x] = a == 0 ? 0 : ((a / 4) << 24) | ((r / a) << 16) | ((g / a) << 8) | (b / a);
    }
  }
  return half;
}

SurfaceHandle Scaled(SDL_Surface* source, int width, int height) {
  SurfaceHandle current;
  SDL_Surface* from = source;
  // A linear stretch reads only neighbouring pixels and would skip some in a strong reduction, so
  // halving comes first: 1000x800 for 200x160 goes to 500x400 and 250x200, and the stretch does
  // the rest. If halving fails, the last good step is stretched.
  while (from->w >= 2 * width && from->h >= 2 * height) {
    SurfaceHandle half = Halve(from);
    if (!half) break;
    // The move frees the previous step, so `from` must be pointed at the new one before it is read
    // again.
    current = std::move(half);
    from = current.get();
  }
  SurfaceHandle result(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!result) return result;
  if (from->w == width && from->h == height) {
    // Without this the blit could blend with the blank target instead of copying the alpha as it
    // is.
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(from, nullptr, result.get(), nullptr);
  } else {
    SDL_SoftStretchLinear(from, nullptr, result.get(), nullptr);
  }
  return result;
}

}  // namespace

ImageCache::Source* ImageCache::LoadSource(const std::string& path) {
  // The pointer returned stays valid while other pictures are added, as map entries do not move,
  // but not beyond EndFrame.
  if (auto it = m_sources.find(path); it != m_sources.end()) return &it->second;
  if (m_missing.contains(path)) return nullptr;
  const std::string file = Resources::ImageFile(path);
  SurfaceHandle loaded(IMG_Load(file.c_str()));
  SurfaceHandle converted(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0) : nullptr);
  if (!converted) {
    // Said once: the panel is drawn plain in its colour instead.
    std::fprintf(stderr, "pairly: no picture for \"%s\" (%s)\n", path.c_str(), file.c_str());
    m_missing.insert(path);
    return nullptr;
  }
  Source source{std::move(converted), false};
  source.opaque = AllOpaque(source.surface.get());
  // Outlives the pixels, so Has and IsOpaque need not read the file again in later frames.
  m_opaque[path] = source.opaque;
  return &m_sources.emplace(path, std::move(source)).first->second;
}

bool ImageCache::Has(const std::string& path) {
  if (path.empty()) return false;
  if (m_opaque.contains(path)) return true;
  return LoadSource(path) != nullptr;
}

bool ImageCache::IsOpaque(const std::string& path) {
  if (!Has(path)) return false;
  auto it = m_opaque.find(path);
  return it != m_opaque.end() && it->second;
}

ImageCache::Picture ImageCache::Get(const std::string& path, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const Key key{path, width, height};
  if (auto it = m_textures.find(key); it != m_textures.end()) {
    // Marks the texture as used in this frame, which keeps EndFrame from dropping it.
    it->second.lastUsed = m_frame;
    return {it->second.texture.get(), width, height, it->second.opaque};
  }
  Source* source = LoadSource(path);
  if (source == nullptr) return {};
  // A picture drawn at its own size (a background in a 1280x720 window) goes up as it is.
  SDL_Surface* pixels = source->surface.get();
  SurfaceHandle scaled;
  if (pixels->w != width || pixels->h != height) {
    scaled = Scaled(pixels, width, height);
    if (!scaled) return {};
    pixels = scaled.get();
  }
  TextureHandle texture(SDL_CreateTextureFromSurface(m_renderer, pixels));
  if (!texture) return {};
  SDL_SetTextureBlendMode(texture.get(), source->opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  // Counts four bytes per pixel: 1280x720 takes 3,686,400, so four such textures fit the default
  // budget and a fifth exceeds it.
  Entry entry{std::move(texture), source->opaque, m_frame, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4};
  m_textureBytes += entry.bytes;
  // Taken before the entry is moved into the map, which leaves the local handle empty.
  SDL_Texture* raw = entry.texture.get();
  m_textures.emplace(key, std::move(entry));
  return {raw, width, height, source->opaque};
}

void ImageCache::EndFrame() {
  // A file's pixels are needed again only at another size (a resized window): read it again then.
  m_sources.clear();
  // Each drop lowers the total that the first lambda checks, so trimming stops as soon as the
  // budget is met.
  DropLeastRecent(
      m_textures, m_frame, [this] { return m_textureBytes > m_budgetBytes; },
      [this](const Entry& entry) { m_textureBytes -= entry.bytes; });
  // Only after trimming: raised earlier, the number would no longer match the textures just drawn,
  // and they could be dropped.
  ++m_frame;
}

}  // namespace engine::sdl
