#pragma once
// Writes the Prometheus text exposition format: a family's HELP and TYPE lines, then its samples,
// label values escaped.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

class Histogram;

class MetricsText {
 public:
  using Labels = std::vector<std::pair<std::string_view, std::string>>;

  void Family(std::string_view name, std::string_view type, std::string_view help);
  void Sample(std::string_view name, const Labels& labels, double value);
  void Sample(std::string_view name, const Labels& labels, std::uint64_t value);
  // The _bucket, _sum and _count lines of a histogram family.
  void Buckets(std::string_view name, const Labels& labels, const Histogram& histogram);
  const std::string& text() const { return m_text; }

 private:
  void Name(std::string_view name, const Labels& labels);
  static std::string Number(double value);

  std::string m_text;
};

}  // namespace server
