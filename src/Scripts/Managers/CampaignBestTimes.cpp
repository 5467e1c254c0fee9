#include "Scripts/Managers/CampaignBestTimes.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "Scripts/GameContext.h"
#include "Vastion/Hestia/Hestia.h"
#include "Vastion/Utils/DebugLog.h"

namespace pairly {
namespace {

using Json = nlohmann::json;

}  // namespace

CampaignBestTimes CampaignBestTimes::Load(vastion::Hestia& files) {
  // Hestia sets a file it cannot read aside and gives no text, as for a missing one.
  const std::string text = files.LoadDataCustom(FILE_NAME);
  if (text.empty()) return {};
  if (auto times = FromJson(text)) return std::move(*times);
  // Text of another form holds nothing but best times, which only this screen's marks show:
  // the campaign goes on without them, and the next win replaces the file whole. The progress
  // record is never touched.
  vastion::WarningLog("CampaignBestTimes : " + std::string(FILE_NAME) +
                      " is not a list of best times; going on without them");
  return {};
}

void CampaignBestTimes::RecordWin(vastion::Hestia& files, const Mission& mission, int seconds) {
  CampaignBestTimes times = Load(files);
  if (times.Offer(mission, seconds)) times.Save(files);
}

std::optional<int> CampaignBestTimes::Of(const Mission& mission) const {
  const auto found = m_seconds.find(Key(mission));
  if (found == m_seconds.end()) return std::nullopt;
  return found->second;
}

bool CampaignBestTimes::Offer(const Mission& mission, int seconds) {
  if (seconds < 0) return false;
  const auto [entry, added] = m_seconds.try_emplace(Key(mission), seconds);
  if (added) return true;
  if (seconds >= entry->second) return false;
  entry->second = seconds;
  return true;
}

bool CampaignBestTimes::Save(vastion::Hestia& files) const { return files.SaveCustomData(FILE_NAME, ToJson()); }

std::string CampaignBestTimes::ToJson() const {
  Json document = Json::object();
  for (const auto& [key, seconds] : m_seconds) document[key] = seconds;
  return document.dump();
}

std::optional<CampaignBestTimes> CampaignBestTimes::FromJson(std::string_view text) {
  const Json document = Json::parse(text, nullptr, false);
  if (!document.is_object()) return std::nullopt;
  CampaignBestTimes times;
  for (const auto& [key, value] : document.items()) {
    if (!value.is_number_integer()) return std::nullopt;
    const auto seconds = value.get<std::int64_t>();
    if (seconds < 0 || seconds > std::numeric_limits<int>::max()) return std::nullopt;
    times.m_seconds[key] = static_cast<int>(seconds);
  }
  return times;
}

std::string CampaignBestTimes::Key(const Mission& mission) {
  return std::to_string(mission.Stage()) + "-" + std::to_string(mission.MissionID());
}

}  // namespace pairly
