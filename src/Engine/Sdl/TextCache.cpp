#include "Engine/Sdl/TextCache.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "Engine/Sdl/DropLeastRecent.h"

namespace engine::sdl {
namespace {

// The key in Get holds no colour, so white pixels let one texture be tinted when copied.
const SDL_Color White{255, 255, 255, 255};

int WrapAlign(TextAlign align) {
  switch (align) {
    case TextAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    case TextAlign::Center: break;
  }
  return TTF_WRAPPED_ALIGN_CENTER;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::size_t budgetBytes)
    : m_renderer(renderer),
      m_regularFile(std::string(PAIRLY_FONT_DIR) + "/DejaVuSans.ttf"),
      m_boldFile(std::string(PAIRLY_FONT_DIR) + "/DejaVuSans-Bold.ttf"),
      m_budgetBytes(budgetBytes) {
  m_ready = std::filesystem::exists(m_regularFile) && std::filesystem::exists(m_boldFile);
  if (!m_ready) std::fprintf(stderr, "pairly: fonts not found in %s; texts are not drawn\n", PAIRLY_FONT_DIR);
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
  const auto key = std::make_pair(pixelSize, bold);
  if (auto it = m_fonts.find(key); it != m_fonts.end()) return it->second.get();
  FontHandle font(TTF_OpenFont((bold ? m_boldFile : m_regularFile).c_str(), pixelSize));
  if (font) TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
  // A font that failed to open is stored as null too, so it is not tried again; callers must check
  // the result.
  return m_fonts.emplace(key, std::move(font)).first->second.get();
}

int TextCache::Width(const std::string& text, int pixelSize, bool bold) {
  TTF_Font* font = m_ready ? Font(std::max(1, pixelSize), bold) : nullptr;
  int width = 0;
  if (font != nullptr && !text.empty()) TTF_SizeUTF8(font, text.c_str(), &width, nullptr);
  return width;
}

SurfaceHandle TextCache::RenderFitted(const std::string& text, int pixelSize, bool bold, TextAlign align, int boxWidth,
                                      int boxHeight) {
  // 30 can shrink to 15, 12 to 8, and a size below 8 stays as it is.
  const int smallest = std::min(pixelSize, std::max(8, pixelSize / 2));
  SurfaceHandle surface;
  // From 30 the next sizes are 27, 24, 21, 18, 16 and 15; the loop ends at the smallest even if
  // the text is still too tall.
  for (int size = pixelSize;; size = std::max(smallest, size * 9 / 10)) {
    TTF_Font* font = Font(size, bold);
    if (font == nullptr) return nullptr;
    int width = 0;
    TTF_SizeUTF8(font, text.c_str(), &width, nullptr);
    const bool oneLine = width <= boxWidth && text.find('\n') == std::string::npos;
    if (oneLine) {
      surface.reset(TTF_RenderUTF8_Blended(font, text.c_str(), White));
    } else {
      TTF_SetFontWrappedAlign(font, WrapAlign(align));
      // A wrap width of 0 would make SDL_ttf break only at newlines, hence at least 1.
      surface.reset(TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), White, static_cast<Uint32>(std::max(1, boxWidth))));
    }
    // One line fits whenever it is no wider than the box: a line slightly taller than a
    // tight box still reads well, and shrinking it would make captions uneven.
    if (!surface || oneLine || surface->h <= boxHeight || size == smallest) return surface;
  }
}

TextCache::Rendered TextCache::Get(const std::string& text, int pixelSize, bool bold, TextAlign align, int boxWidth,
                                   int boxHeight) {
  if (!m_ready || text.empty() || pixelSize <= 0) return {};
  std::string key = text;
  key += '\x1f';
  key += std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(static_cast<int>(align)) + "/" +
         std::to_string(boxWidth) + "x" + std::to_string(boxHeight);
  if (auto it = m_texts.find(key); it != m_texts.end()) {
    it->second.lastUsed = m_frame;
    return {it->second.texture.get(), it->second.width, it->second.height};
  }
  SurfaceHandle surface = RenderFitted(text, pixelSize, bold, align, boxWidth, boxHeight);
  if (!surface) return {};
  TextureHandle texture(SDL_CreateTextureFromSurface(m_renderer, surface.get()));
  if (!texture) return {};
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  const std::size_t bytes = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
  Entry entry{std::move(texture), surface->w, surface->h, m_frame, bytes};
  m_textureBytes += bytes;
  Rendered rendered{entry.texture.get(), entry.width, entry.height};
  m_texts.emplace(std::move(key), std::move(entry));
  return rendered;
}

void TextCache::EndFrame() {
  // Counters and clocks make a new text every second; the least lately drawn go first, never
  // one the frame just drawn used.
  DropLeastRecent(
      m_texts, m_frame, [this] { return m_texts.size() > MostTexts || m_textureBytes > m_budgetBytes; },
      [this](const Entry& entry) { m_textureBytes -= entry.bytes; });
  ++m_frame;
}

}  // namespace engine::sdl
