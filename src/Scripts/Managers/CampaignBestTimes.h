#pragma once
// The quickest win of each campaign mission on this device, in whole seconds. Kept in a custom
// file of its own, "campaign-best-times", as a JSON object {"<stage>-<mission>": seconds}: the
// progress record keeps the form the backend stores, byte for byte, so nothing is added to it.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "Scripts/Base/Mission.h"

namespace vastion {
class Hestia;
}

namespace pairly {

class CampaignBestTimes {
 public:
  static constexpr std::string_view FILE_NAME = "campaign-best-times";

  // What the device holds; no best times when the file is missing, unreadable or odd.
  static CampaignBestTimes Load(vastion::Hestia& files);
  // A won match of `mission` that took `seconds`: kept when it is the mission's first win or
  // quicker than its best, and then saved.
  static void RecordWin(vastion::Hestia& files, const Mission& mission, int seconds);

  std::optional<int> Of(const Mission& mission) const;
  // Whether `seconds` became the mission's best.
  bool Offer(const Mission& mission, int seconds);
  bool Save(vastion::Hestia& files) const;

  std::string ToJson() const;
  // None unless the text is a JSON object whose every member is a whole number of seconds
  // (not negative).
  static std::optional<CampaignBestTimes> FromJson(std::string_view text);

 private:
  static std::string Key(const Mission& mission);

  std::map<std::string, int> m_seconds;
};

}  // namespace pairly
