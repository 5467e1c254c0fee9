#pragma once
// Pictures of emoji from a colour emoji font (Debian's Noto Color Emoji): each glyph is a
// colour bitmap, given here as a canvas. Safe to use from several threads.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Canvas.h"

namespace assetgen {

class EmojiFont {
  struct Library;

 public:
  explicit EmojiFont(std::unique_ptr<Library> library);
  // The font at `file`, or none with `error` saying why.
  static std::unique_ptr<EmojiFont> Open(const std::string& file, std::string& error);
  ~EmojiFont();
  EmojiFont(const EmojiFont&) = delete;
  EmojiFont& operator=(const EmojiFont&) = delete;

  // The picture of `codepoint` (about 136 x 128 pixels), or none when the font lacks it.
  std::optional<Canvas> Glyph(char32_t codepoint);

 private:
  std::unique_ptr<Library> m_library;
  std::mutex m_lock;
  std::map<char32_t, std::optional<Canvas>> m_glyphs;
};

}  // namespace assetgen
