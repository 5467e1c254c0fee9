/*
 * Appends lines to one growing text. A caller writes Family once and then that family's samples;
 * both Sample overloads write the name and labels through Name before the value, and Buckets
 * builds a histogram out of Sample calls.
 */
#include "Server/Http/MetricsText.h"

#include <charconv>

#include "Server/Histogram.h"

namespace server {

void MetricsText::Family(std::string_view name, std::string_view type, std::string_view help) {
  m_text.append("# HELP ").append(name).append(" ").append(help).append("\n");
  m_text.append("# TYPE ").append(name).append(" ").append(type).append("\n");
}

void MetricsText::Name(std::string_view name, const Labels& labels) {
  m_text.append(name);
  if (labels.empty()) return;
  m_text.push_back('{');
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (i > 0) m_text.push_back(',');
    m_text.append(labels[i].first).append("=\"");
    for (char c : labels[i].second) {
      // A quote or backslash gets a backslash in front, so a"b is written a\"b. A raw line break
      // would end the sample early, so it becomes a backslash and an n.
      if (c == '\\' || c == '"') m_text.push_back('\\');
      if (c == '\n') {
        m_text.append("\\n");
        continue;
      }
      m_text.push_back(c);
    }
    m_text.push_back('"');
  }
  m_text.push_back('}');
}

std::string MetricsText::Number(double value) {
  char buffer[32];
  // Gives the shortest text that reads back as the same double, whatever the locale: 0.1 stays
  // 0.1. That takes at most 24 characters, so the buffer is large enough.
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, written.ptr);
}

void MetricsText::Sample(std::string_view name, const Labels& labels, double value) {
  Name(name, labels);
  m_text.append(" ").append(Number(value)).append("\n");
}

void MetricsText::Sample(std::string_view name, const Labels& labels, std::uint64_t value) {
  Name(name, labels);
  m_text.append(" ").append(std::to_string(value)).append("\n");
}

void MetricsText::Buckets(std::string_view name, const Labels& labels, const Histogram& histogram) {
  const std::string base(name);
  // Smallest bound first, the count last: Histogram::Observe adds in the opposite order, so what
  // is read stays cumulative while other threads add to it.
  for (std::size_t i = 0; i < histogram.bounds().size(); ++i) {
    Labels withBound = labels;
    withBound.emplace_back("le", Number(histogram.bounds()[i]));
    Sample(base + "_bucket", withBound, histogram.AtOrBelow(i));
  }
  // Read once and used for both +Inf and _count, which have to agree even while other threads add.
  const std::uint64_t count = histogram.count();
  Labels infinite = labels;
  infinite.emplace_back("le", "+Inf");
  Sample(base + "_bucket", infinite, count);
  Sample(base + "_sum", labels, histogram.sum());
  Sample(base + "_count", labels, count);
}

}  // namespace server
