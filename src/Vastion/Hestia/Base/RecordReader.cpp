/*
 * Reads the fields of a record from a byte view, moving a position forward as it goes. The first
 * read that fails sets m_failed, which Take then tests, so later reads fail as well and a caller
 * can check once after the last field. A failed read leaves its output as it was.
 */
#include "Vastion/Hestia/Base/RecordReader.h"

#include <bit>

namespace vastion {

bool RecordReader::Take(std::size_t count) {
  // Compares with the bytes left rather than adding `count` to the position, which a huge count
  // could overflow.
  if (m_failed || m_bytes.size() - m_position < count) {
    m_failed = true;
    return false;
  }
  return true;
}

template <class T>
void RecordReader::ReadLittleEndian(T& value) {
  if (!Take(sizeof(T))) return;
  std::uint64_t assembled = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    // The lowest byte comes first: 2C 01 becomes 0x2C + 0x01 * 256 = 300.
    assembled |= static_cast<std::uint64_t>(static_cast<unsigned char>(m_bytes[m_position + i])) << (8 * i);
  }
  m_position += sizeof(T);
  value = static_cast<T>(assembled);
}

void RecordReader::Byte(std::uint8_t& value) { ReadLittleEndian(value); }

void RecordReader::Bool(bool& value) {
  std::uint8_t raw = 0;
  Byte(raw);
  if (raw > 1) m_failed = true;
  if (ok()) value = raw == 1;
}

void RecordReader::UInt16(std::uint16_t& value) { ReadLittleEndian(value); }

void RecordReader::UInt32(std::uint32_t& value) { ReadLittleEndian(value); }

void RecordReader::Int32(std::int32_t& value) {
  std::uint32_t raw = 0;
  ReadLittleEndian(raw);
  if (ok()) value = static_cast<std::int32_t>(raw);
}

void RecordReader::Int64(std::int64_t& value) {
  std::uint64_t raw = 0;
  ReadLittleEndian(raw);
  if (ok()) value = static_cast<std::int64_t>(raw);
}

void RecordReader::Float(float& value) {
  std::uint32_t raw = 0;
  ReadLittleEndian(raw);
  if (ok()) value = std::bit_cast<float>(raw);
}

void RecordReader::Bytes(std::size_t count, std::string_view& value) {
  if (!Take(count)) return;
  // Gives a view, not a copy, so it lasts only as long as the underlying bytes.
  value = m_bytes.substr(m_position, count);
  m_position += count;
}

void RecordReader::Text(std::string& value) {
  std::uint32_t size = 0;
  UInt32(size);
  std::string_view raw;
  // An oversized length fails here, before anything is allocated for the text.
  Bytes(size, raw);
  if (ok()) value.assign(raw);
}

void RecordReader::OptionalText(std::optional<std::string>& value) {
  bool present = false;
  Bool(present);
  if (!ok()) return;
  if (!present) {
    value.reset();
    return;
  }
  std::string text;
  Text(text);
  if (ok()) value = std::move(text);
}

void RecordReader::Date(engine::DateTime& value) {
  std::int64_t ticks = 0;
  std::uint8_t kind = 0;
  Int64(ticks);
  Byte(kind);
  // Both parts are checked before a DateTime is built from them.
  if (kind > static_cast<std::uint8_t>(engine::DateTimeKind::Local) || ticks < 0) m_failed = true;
  if (ok()) value = engine::DateTime(ticks, static_cast<engine::DateTimeKind>(kind));
}

}  // namespace vastion
