/*
 * Walks text one code point at a time through Next, the decoder behind counting, the control check
 * and escaping. Counting and the control check stop at the first malformed byte, whereas Escape
 * carries on, relying on Next to move forward even when it fails. No state is kept between calls.
 */
#include "Server/Utf8Text.h"

#include <cstdio>

namespace server {

namespace {

// Characters that reorder or break the lines a terminal shows without being controls.
bool IsLayoutChanging(char32_t c) {
  return c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string Hex(const char* format, unsigned value) {
  // Holds a backslash, a letter, up to eight hex digits and the terminator, 11 characters.
  char text[12];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

// `at` must be below text.size(), since the lead byte is read without a check; the loops below
// ensure it.
std::optional<char32_t> Utf8Text::Next(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  // The lead byte gives the length, its payload bits and the smallest code point that length
  // may carry (anything below is an overlong form).
  struct Form {
    std::size_t length;
    char32_t bits;
    char32_t smallest;
  };
  Form form{0, 0, 0};
  if (lead >= 0xC2 && lead <= 0xDF) form = {2, lead & 0x1Fu, 0x80};
  if (lead >= 0xE0 && lead <= 0xEF) form = {3, lead & 0x0Fu, 0x800};
  if (lead >= 0xF0 && lead <= 0xF4) form = {4, lead & 0x07u, 0x10000};
  // Stepping on before the checks is what leaves `at` one past the lead byte on every failure.
  const std::size_t start = at++;
  if (form.length == 0 || start + form.length > text.size()) return std::nullopt;
  // Each further byte adds six bits: E2 82 AC goes 0x02, 0x82, 0x20AC.
  char32_t c = form.bits;
  for (std::size_t i = 1; i < form.length; ++i) {
    const auto next = static_cast<unsigned char>(text[start + i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3Fu);
  }
  // Catches what the lead byte alone cannot show: E0 80 80 is overlong, F4 90 80 80 gives
  // 0x110000, and surrogates are not characters.
  if (c < form.smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  at = start + form.length;
  return c;
}

bool Utf8Text::IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

std::optional<std::size_t> Utf8Text::CodePoints(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++count) {
    if (!Next(text, at)) return std::nullopt;
  }
  return count;
}

bool Utf8Text::HasControlCharacters(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto c = Next(text, at);
    if (!c || IsControl(*c)) return true;
  }
  return false;
}

std::string Utf8Text::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    const auto c = Next(text, at);
    if (!c) {
      // ASCII always decodes, so only bytes from 0x80 up get here and their escapes never coincide
      // with those of ASCII controls.
      out += Hex("\\x%02x", static_cast<unsigned char>(text[start]));
    } else if (*c == '\\') {
      // Doubled so that a literal backslash followed by n stays distinct from an escaped newline.
      out += "\\\\";
    } else if (*c == '\n') {
      out += "\\n";
    } else if (*c == '\t') {
      out += "\\t";
    } else if (*c == '\r') {
      out += "\\r";
    } else if (*c < 0x80 && IsControl(*c)) {
      out += Hex("\\x%02x", static_cast<unsigned>(*c));
    } else if (IsControl(*c) || IsLayoutChanging(*c)) {
      out += Hex("\\u%04x", static_cast<unsigned>(*c));
    } else {
      out.append(text.substr(start, at - start));
    }
  }
  return out;
}

}  // namespace server
