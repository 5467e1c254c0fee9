#include "Platform/Backend/BackendTime.h"

namespace platform {
namespace {

std::optional<int> Digits(std::string_view text, std::size_t position, std::size_t count) {
  if (position + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = position; i < position + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

}  // namespace

std::optional<engine::DateTime> BackendTime::Parse(std::string_view text) {
  // yyyy-MM-ddTHH:mm:ss
  constexpr std::string_view separators = "--T::";
  constexpr std::size_t positions[] = {4, 7, 10, 13, 16};
  if (text.size() < 20 || text.back() != 'Z') return std::nullopt;
  for (std::size_t i = 0; i < separators.size(); ++i) {
    if (text[positions[i]] != separators[i]) return std::nullopt;
  }
  const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
  const auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  if (*year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month) || *hour > 23 ||
      *minute > 59 || *second > 59) {
    return std::nullopt;
  }
  std::int64_t fraction = 0;
  const std::string_view rest = text.substr(19, text.size() - 20);
  if (!rest.empty()) {
    if (rest.front() != '.' || rest.size() < 2) return std::nullopt;
    std::int64_t scale = engine::DateTime::TicksPerSecond;
    for (const char c : rest.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      scale /= 10;
      fraction += (c - '0') * scale;  // digits past the 100 ns tick add nothing
    }
  }
  return engine::DateTime::FromCivil(*year, *month, *day, *hour, *minute, *second, fraction, engine::DateTimeKind::Utc);
}

}  // namespace platform
