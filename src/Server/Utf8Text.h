#pragma once
// The service's one reading of UTF-8 text: characters are code points, anything that is not
// well-formed UTF-8 is refused, and a text shown to an operator (a terminal, the log) has every
// character a terminal would act on escaped, so stored text cannot forge lines or move the cursor.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace server {

class Utf8Text {
 public:
  // The number of characters, or nothing when the text is not well-formed UTF-8.
  static std::optional<std::size_t> CodePoints(std::string_view text);
  // C0 and C1 controls and DEL; a text that is not UTF-8 counts as holding them.
  static bool HasControlCharacters(std::string_view text);
  // Printable characters stay; backslash, controls, bidirectional overrides and line separators
  // become \\, \n, \t, \r, \xNN or \uNNNN; bytes that are not UTF-8 become \xNN.
  static std::string Escape(std::string_view text);

 private:
  // The code point starting at `at`, moving `at` past it; nothing (and `at` one byte on) when the
  // bytes there are not well-formed UTF-8.
  static std::optional<char32_t> Next(std::string_view text, std::size_t& at);
  static bool IsControl(char32_t c);
};

}  // namespace server
