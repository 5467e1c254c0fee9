/*
 * Opens a font with FreeType and turns its colour bitmaps into canvases. Each code point is looked
 * up, loaded and converted once; later requests get a copy from the cache, which holds failures
 * too. One lock covers both the cache and the font face.
 */
#include "EmojiFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace assetgen {

struct EmojiFont::Library {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // The face goes first, because closing the library would free it as well. The null checks let a
  // half-finished Open clean up through this destructor.
  ~Library() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

EmojiFont::EmojiFont(std::unique_ptr<Library> library) : m_library(std::move(library)) {}
EmojiFont::~EmojiFont() = default;

std::unique_ptr<EmojiFont> EmojiFont::Open(const std::string& file, std::string& error) {
  auto library = std::make_unique<Library>();
  if (FT_Init_FreeType(&library->library) != 0) {
    error = "FreeType does not start";
    return nullptr;
  }
  if (FT_New_Face(library->library, file.c_str(), 0, &library->face) != 0) {
    error = "cannot read the emoji font " + file;
    return nullptr;
  }
  // A colour bitmap font comes in fixed sizes; the first is the one it has.
  if (library->face->num_fixed_sizes > 0) FT_Select_Size(library->face, 0);
  return std::make_unique<EmojiFont>(std::move(library));
}

std::optional<Canvas> EmojiFont::Glyph(char32_t codepoint) {
  // Held through loading too, since FreeType puts each loaded glyph into the face's single slot.
  std::lock_guard lock(m_lock);
  if (auto it = m_glyphs.find(codepoint); it != m_glyphs.end()) return it->second;
  std::optional<Canvas> picture;
  FT_Face face = m_library->face;
  const FT_UInt index = FT_Get_Char_Index(face, codepoint);
  // Index 0 means the font has no such character. An outline glyph renders to grey levels, so the
  // pixel mode test rejects it.
  if (index != 0 && FT_Load_Glyph(face, index, FT_LOAD_COLOR) == 0 &&
      (face->glyph->format == FT_GLYPH_FORMAT_BITMAP || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) &&
      face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    Canvas canvas(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows));
    for (int y = 0; y < canvas.height(); ++y) {
      // The pitch is the byte step between rows, which may differ from width times 4.
      const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
      for (int x = 0; x < canvas.width(); ++x) {
        const unsigned char* p = row + static_cast<std::ptrdiff_t>(x) * 4;  // premultiplied BGRA
        canvas.At(x, y) = Pixel{p[2] / 255.0f, p[1] / 255.0f, p[0] / 255.0f, p[3] / 255.0f};
      }
    }
    picture = std::move(canvas);
  }
  m_glyphs.emplace(codepoint, picture);
  return picture;
}

}  // namespace assetgen
