#pragma once
// Turns a master-data table shipped with the game into its data lines. Lines are returned
// whole; each reader splits them at semicolons itself.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Resources/TextResource.h"

namespace vastion {

class ReadCSV {
 public:
  // Every line after the header row, in order and unchanged, empty lines included. A line
  // ends at "\n", "\r" or "\r\n"; a terminator at the very end adds no empty line.
  std::vector<std::string> Read(const engine::TextResource& fileCSV) const;

  // A line's fields between semicolons, empty fields kept.
  static std::vector<std::string_view> Split(std::string_view line);
  // A field that is a whole number and nothing else, or none.
  template <class Number>
  static std::optional<Number> ReadNumber(std::string_view field) {
    Number value{};
    const char* last = field.data() + field.size();
    const auto [end, error] = std::from_chars(field.data(), last, value);
    if (error != std::errc() || end != last) return std::nullopt;
    return value;
  }
};

}  // namespace vastion
