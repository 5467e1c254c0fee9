#pragma once
// Texts drawn with DejaVu Sans through SDL_ttf, rendered once in white at the pixel size they
// are shown at and tinted when drawn. A text wider than its box wraps; one that still does not
// fit shrinks, as a label set to best fit does.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include <SDL.h>

#include "Engine/Sdl/SdlHandles.h"
#include "Engine/Ui/Text.h"

namespace engine::sdl {

class TextCache {
 public:
  struct Rendered {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };

  // At most this many rendered texts are kept, and at most this many bytes of them (a long
  // wrapped text is a large picture); what the shown frame uses stays whatever its size.
  static constexpr std::size_t MostTexts = 384;
  static constexpr std::size_t DefaultBudgetBytes = 4u << 20;

  explicit TextCache(SDL_Renderer* renderer, std::size_t budgetBytes = DefaultBudgetBytes);

  // `text` fitted into a box of `boxWidth` x `boxHeight` pixels, at most `pixelSize` high.
  Rendered Get(const std::string& text, int pixelSize, bool bold, TextAlign align, int boxWidth, int boxHeight);
  // The width of `text` on one line.
  int Width(const std::string& text, int pixelSize, bool bold);
  void EndFrame();
  std::size_t size() const { return m_texts.size(); }
  std::size_t textureBytes() const { return m_textureBytes; }
  // Whether the fonts were found (without them texts are not drawn).
  bool ready() const { return m_ready; }

 private:
  struct Entry {
    TextureHandle texture;
    int width = 0;
    int height = 0;
    std::uint64_t lastUsed = 0;
    std::size_t bytes = 0;
  };
  TTF_Font* Font(int pixelSize, bool bold);
  SurfaceHandle RenderFitted(const std::string& text, int pixelSize, bool bold, TextAlign align, int boxWidth, int boxHeight);

  SDL_Renderer* m_renderer;
  std::string m_regularFile;
  std::string m_boldFile;
  bool m_ready = false;
  std::map<std::pair<int, bool>, FontHandle> m_fonts;
  std::map<std::string, Entry> m_texts;
  std::size_t m_budgetBytes;
  std::size_t m_textureBytes = 0;
  std::uint64_t m_frame = 0;
};

}  // namespace engine::sdl
