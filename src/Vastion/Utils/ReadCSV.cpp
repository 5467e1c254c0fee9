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
    if (next < text.size()) next += text.compare(next, 2, "\r\n") == 0 ? 2 : 1;
    start = next;
  }
  return lines;
}

}  // namespace vastion
