#pragma once
// Pictures by resource path, read from their PNG files and kept as textures already scaled to
// the size they are drawn at: a copy without scaling is what the software renderer does
// fastest, and scaling once with a proper filter looks better than scaling every frame. A
// file's full-size pixels go at the end of the frame they were scaled in; the textures stay
// within a budget, the least lately drawn going first (never one the frame just drawn used).
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include <SDL.h>

#include "Engine/Sdl/SdlHandles.h"

namespace engine::sdl {

class ImageCache {
 public:
  struct Picture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    bool opaque = false;  // no transparent pixel: drawn without blending
  };

  // A few screens' pictures at 1280x720; what the shown frame uses is kept whatever its size.
  static constexpr std::size_t DefaultBudgetBytes = 16u << 20;

  explicit ImageCache(SDL_Renderer* renderer, std::size_t budgetBytes = DefaultBudgetBytes)
      : m_renderer(renderer), m_budgetBytes(budgetBytes) {}

  // The picture at `path` scaled to `width` x `height` pixels; no texture when there is no file.
  Picture Get(const std::string& path, int width, int height);
  // Whether a file exists for `path` (read at most once).
  bool Has(const std::string& path);
  // Whether the picture at `path` exists and has no transparent pixel.
  bool IsOpaque(const std::string& path);
  // Lets the frame's full-size pixels go, and the least lately drawn textures beyond the budget.
  void EndFrame();
  std::size_t textureBytes() const { return m_textureBytes; }

 private:
  struct Source {
    SurfaceHandle surface;  // ARGB8888
    bool opaque = false;
  };
  struct Entry {
    TextureHandle texture;
    bool opaque = false;
    std::uint64_t lastUsed = 0;
    std::size_t bytes = 0;
  };
  using Key = std::tuple<std::string, int, int>;

  Source* LoadSource(const std::string& path);

  SDL_Renderer* m_renderer;
  std::size_t m_budgetBytes;
  std::map<std::string, Source> m_sources;
  std::set<std::string> m_missing;
  std::map<std::string, bool> m_opaque;  // what is known of every file read, kept when its pixels go
  std::map<Key, Entry> m_textures;
  std::size_t m_textureBytes = 0;
  std::uint64_t m_frame = 0;
};

}  // namespace engine::sdl
