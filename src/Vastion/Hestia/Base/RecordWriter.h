#pragma once
// Writes the fields of a device record as bytes: little-endian integers, IEEE floats, texts
// with their length in front, dates as ticks and kind. RecordReader reads them back.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Engine/Time/DateTime.h"

namespace vastion {

class RecordWriter {
 public:
  void Byte(std::uint8_t value);
  void Bool(bool value);
  void UInt16(std::uint16_t value);
  void UInt32(std::uint32_t value);
  void Int32(std::int32_t value);
  void Int64(std::int64_t value);
  void Float(float value);
  void Text(std::string_view value);
  void OptionalText(const std::optional<std::string>& value);
  void Date(engine::DateTime value);

  const std::string& bytes() const { return m_bytes; }

 private:
  std::string m_bytes;
};

}  // namespace vastion
