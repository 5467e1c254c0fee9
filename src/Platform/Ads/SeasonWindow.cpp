#include "Platform/Ads/SeasonWindow.h"

namespace platform::ads {

bool SeasonWindow::Contains(const engine::DateTime& day) const {
  if (startMonth == 0 || endMonth == 0) return day.Day() >= startDay && day.Day() <= endDay;
  // Month and day as one number, so that a span is a range of them.
  const auto key = [](int month, int dayOfMonth) { return month * 100 + dayOfMonth; };
  const int today = key(day.Month(), day.Day());
  const int from = key(startMonth, startDay);
  const int to = key(endMonth, endDay);
  return from <= to ? today >= from && today <= to : today >= from || today <= to;
}

}  // namespace platform::ads
