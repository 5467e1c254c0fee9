/*
 * Reads a row's values leniently: a column past the end counts as null, and a value of another
 * kind is converted where possible, else read as 0 or empty text.
 */
#include "Server/Storage/DbRows.h"

#include <charconv>

namespace server {

bool DbRow::IsNull(std::size_t column) const {
  return column >= m_values.size() || std::holds_alternative<std::monostate>(m_values[column]);
}

std::int64_t DbRow::Int(std::size_t column) const {
  if (column >= m_values.size()) return 0;
  const DbValue& value = m_values[column];
  if (const auto* number = std::get_if<std::int64_t>(&value)) return *number;
  if (const auto* text = std::get_if<std::string>(&value)) {
    std::int64_t parsed = 0;
    // Leading digits count: "12abc" gives 12, while "abc" or a number too large for 64 bits leaves
    // 0.
    std::from_chars(text->data(), text->data() + text->size(), parsed);
    return parsed;
  }
  return 0;
}

std::string DbRow::Text(std::size_t column) const {
  if (column >= m_values.size()) return {};
  const DbValue& value = m_values[column];
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
  if (const auto* bytes = std::get_if<Bytes>(&value)) return bytes->data;
  return {};
}

// Text already returns raw bytes unchanged, NULs included.
std::string DbRow::BytesAt(std::size_t column) const { return Text(column); }

}  // namespace server
