#pragma once
// The bytes libFuzzer hands a target, read front to back: a selector byte that picks which of the
// target's parsers runs, then the rest as that parser's input. An empty input selects the first.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : m_bytes(reinterpret_cast<const char*>(data), size) {}

  // The next byte, or 0 when none is left.
  std::uint8_t Byte() {
    if (m_bytes.empty()) return 0;
    const auto value = static_cast<std::uint8_t>(m_bytes.front());
    m_bytes.remove_prefix(1);
    return value;
  }
  // Everything up to the next newline (which is consumed), or all that is left.
  std::string_view Line() {
    const std::size_t end = m_bytes.find('\n');
    const std::string_view line = m_bytes.substr(0, end);
    m_bytes.remove_prefix(end == std::string_view::npos ? m_bytes.size() : end + 1);
    return line;
  }
  std::string_view Rest() const { return m_bytes; }

 private:
  std::string_view m_bytes;
};

// A property the parser promises and the input broke: reported like a crash, with the reason.
[[noreturn]] void Broken(const char* what);

}  // namespace fuzz
