#pragma once
// The days on which a seasonal house advert may run: a span of days every year ("1 December to
// 31 December", wrapping past New Year when it ends before it starts), or, with month 0, the same
// days of every month. The network serves a seasonal advert only on a day of one of its
// season's spans; the app hands the spans in, so the network needs to know no calendar of its own.
#include <map>
#include <string>
#include <vector>

#include "Engine/Time/DateTime.h"

namespace platform::ads {

struct SeasonWindow {
  int startMonth = 0;  // 1..12; 0: every month, from startDay to endDay
  int startDay = 1;
  int endMonth = 0;
  int endDay = 31;

  bool Contains(const engine::DateTime& day) const;
};

// Season name ("christmas") -> its spans.
using SeasonWindows = std::map<std::string, std::vector<SeasonWindow>>;

}  // namespace platform::ads
