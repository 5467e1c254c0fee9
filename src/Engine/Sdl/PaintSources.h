#pragma once
// The window's picture and text caches as the shared drawing code asks for them.
#include "Engine/Draw/Surface.h"
#include "Engine/Sdl/ImageCache.h"
#include "Engine/Sdl/TextCache.h"

namespace engine::sdl {

class CachedPictures final : public draw::Pictures {
 public:
  explicit CachedPictures(ImageCache& cache) : m_cache(cache) {}
  Picture Get(const std::string& path, int width, int height) override {
    const ImageCache::Picture picture = m_cache.Get(path, width, height);
    return Picture{picture.texture, picture.width, picture.height, picture.opaque};
  }
  bool Has(const std::string& path) override { return m_cache.Has(path); }
  bool IsOpaque(const std::string& path) override { return m_cache.IsOpaque(path); }

 private:
  ImageCache& m_cache;
};

class CachedTexts final : public draw::Texts {
 public:
  explicit CachedTexts(TextCache& cache) : m_cache(cache) {}
  Rendered Get(const std::string& text, int pixelSize, bool bold, TextAlign align, int boxWidth, int boxHeight) override {
    const TextCache::Rendered rendered = m_cache.Get(text, pixelSize, bold, align, boxWidth, boxHeight);
    return Rendered{rendered.texture, rendered.width, rendered.height};
  }

 private:
  TextCache& m_cache;
};

}  // namespace engine::sdl
