/*
 * Cuts a table's text into lines without its header, and a line into fields. Read copies the lines
 * out, while Split returns views that are valid only as long as the caller's text.
 */
#include "Vastion/Utils/ReadCSV.h"

#include <string_view>

namespace vastion {

std::vector<std::string> ReadCSV::Read(const engine::TextResource& fileCSV) const {
  const std::string_view text = fileCSV.text;
  std::vector<std::string> lines;
  bool headerSkipped = false;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    const std::size_t stop = end == std::string_view::npos ? text.size() : end;
    if (headerSkipped) lines.emplace_back(text.substr(start, stop - start));
    headerSkipped = true;
    std::size_t next = stop;
    // "\r\n" is stepped over as one terminator; taken singly, it would add an empty line after
    // each row.
    if (next < text.size()) next += text.compare(next, 2, "\r\n") == 0 ? 2 : 1;
    start = next;
  }
  return lines;
}

std::vector<std::string_view> ReadCSV::Split(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  // The text after the last semicolon is always a field too: "A;;B" gives A, an empty field and B,
  // and an empty line gives one empty field.
  while (true) {
    const std::size_t end = line.find(';', start);
    fields.push_back(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

}  // namespace vastion
