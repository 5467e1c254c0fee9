// The one reading of UTF-8 text the service uses: characters counted as code points, control
// characters found, and texts escaped before a terminal or the log shows them.
#include <gtest/gtest.h>

#include "Server/Log.h"
#include "Server/Utf8Text.h"

namespace pairly_test {
namespace {

using server::Utf8Text;

// An empty text counts as 0, while malformed text gives no count at all, so callers can tell the
// two apart. The third case is five bytes but three code points, because each \xC3\xA9 pair is one
// character.
TEST(Utf8Text, CountsCodePointsAndRefusesWhatIsNotUtf8) {
  const std::pair<std::string, std::optional<std::size_t>> cases[] = {
      {"", 0},
      {"abc", 3},
      {"\xC3\xA9t\xC3\xA9", 3},
      {"\xF0\x9F\x82\xA1", 1},
      {"\xFF", std::nullopt},
      {"\xC3", std::nullopt},               // cut short
      {"\xC0\xAF", std::nullopt},           // overlong '/'
      {"\xED\xA0\x80", std::nullopt},       // a surrogate
      {"\xF4\x90\x80\x80", std::nullopt},   // above U+10FFFF
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Utf8Text::CodePoints(text), expected) << text;
}

TEST(Utf8Text, FindsControlCharacters) {
  // \xC2\x9B is U+009B, inside the second control range that ends at U+009F, while \xC2\xA0 is
  // U+00A0, just past it. Malformed bytes count as control characters too.
  const std::pair<std::string, bool> cases[] = {
      {"plain text", false},    {"\xC3\xA9", false},     {std::string(1, '\0'), true}, {"a\nb", true},
      {"a\x7f", true},          {"\xC2\x9B", true},      {"\xC2\xA0", false},           {"\xFF", true},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Utf8Text::HasControlCharacters(text), expected) << text;
}

TEST(Utf8Text, EscapesEverythingATerminalWouldActOn) {
  // The explicit length 5 keeps the NUL and the x after it. Backslashes are doubled so that typed
  // text cannot pass for an escape. Some literals are split because a hex escape would otherwise
  // swallow the digits or the letter e that follow.
  const std::pair<std::string, std::string> cases[] = {
      {"Ann \xC3\xA9", "Ann \xC3\xA9"},
      {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
      {std::string("nul\0x", 5), "nul\\x00x"},
      {"\x1b[2J", "\\x1b[2J"},
      {"back\\slash", "back\\\\slash"},
      {"\xC2\x9B" "31m", "\\u009b31m"},
      {"\xE2\x80\xAE" "evil", "\\u202eevil"},
      {"\xFF\xFE", "\\xff\\xfe"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Utf8Text::Escape(text), expected) << expected;
}

TEST(ServiceLog, WritesControlCharactersEscaped) {
  testing::internal::CaptureStderr();
  server::Log().warn("path {}", "/v1/x\n2024-03-12 [error] forged");
  server::Log().flush();
  const std::string written = testing::internal::GetCapturedStderr();
  EXPECT_NE(written.find("/v1/x\\n2024-03-12 [error] forged"), std::string::npos) << written;
  // The single newline is the one that ends the log entry; an unescaped one from the path would
  // make it two.
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1) << written;
}

}  // namespace
}  // namespace pairly_test
