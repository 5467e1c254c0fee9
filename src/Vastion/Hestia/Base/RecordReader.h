#pragma once
// Reads the fields RecordWriter wrote. A read past the end or of a malformed value (a bool
// that is neither 0 nor 1, a text longer than what is left, an unknown date kind) marks the
// reader failed; every later read fails too, so a decoder reads all fields and checks once.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Engine/Time/DateTime.h"

namespace vastion {

class RecordReader {
 public:
  explicit RecordReader(std::string_view bytes) : m_bytes(bytes) {}

  void Byte(std::uint8_t& value);
  void Bool(bool& value);
  void UInt16(std::uint16_t& value);
  void UInt32(std::uint32_t& value);
  void Int32(std::int32_t& value);
  void Int64(std::int64_t& value);
  void Float(float& value);
  void Text(std::string& value);
  void OptionalText(std::optional<std::string>& value);
  void Date(engine::DateTime& value);
  // Raw bytes, for a nested block.
  void Bytes(std::size_t count, std::string_view& value);

  // For a decoder that met a value it does not know.
  void Fail() { m_failed = true; }
  bool ok() const { return !m_failed; }
  // Whether every byte was read and nothing failed.
  bool Finished() const { return ok() && m_position == m_bytes.size(); }

 private:
  template <class T>
  void ReadLittleEndian(T& value);
  bool Take(std::size_t count);

  std::string_view m_bytes;
  std::size_t m_position = 0;
  bool m_failed = false;
};

}  // namespace vastion
