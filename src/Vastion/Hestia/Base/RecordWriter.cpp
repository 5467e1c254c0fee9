/*
 * Appends each field to one growing buffer, lowest byte first whatever the machine's own order.
 * Signed integers and floats pass through an unsigned type of the same width, which keeps their
 * bit pattern. Nothing in the output names a field or marks its type, so a reader has to take the
 * same fields in the same order.
 */
#include "Vastion/Hestia/Base/RecordWriter.h"

#include <bit>

namespace vastion {
namespace {

template <class T>
void AppendLittleEndian(std::string& out, T value) {
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    out += static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF);
  }
}

}  // namespace

void RecordWriter::Byte(std::uint8_t value) { m_bytes += static_cast<char>(value); }

void RecordWriter::Bool(bool value) { Byte(value ? 1 : 0); }

void RecordWriter::UInt16(std::uint16_t value) { AppendLittleEndian(m_bytes, value); }

void RecordWriter::UInt32(std::uint32_t value) { AppendLittleEndian(m_bytes, value); }

void RecordWriter::Int32(std::int32_t value) { AppendLittleEndian(m_bytes, static_cast<std::uint32_t>(value)); }

void RecordWriter::Int64(std::int64_t value) { AppendLittleEndian(m_bytes, static_cast<std::uint64_t>(value)); }

void RecordWriter::Float(float value) { UInt32(std::bit_cast<std::uint32_t>(value)); }

// The length counts bytes, not characters, and takes four bytes: "ab" becomes 02 00 00 00 61 62.
void RecordWriter::Text(std::string_view value) {
  UInt32(static_cast<std::uint32_t>(value.size()));
  m_bytes += value;
}

void RecordWriter::OptionalText(const std::optional<std::string>& value) {
  Bool(value.has_value());
  if (value) Text(*value);
}

void RecordWriter::Date(engine::DateTime value) {
  Int64(value.Ticks());
  Byte(static_cast<std::uint8_t>(value.Kind()));
}

}  // namespace vastion
