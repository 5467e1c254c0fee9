#include "Platform/Ads/HouseAdCatalog.h"

#include <algorithm>
#include <string>
#include <utility>

namespace platform::ads {
namespace {

std::vector<HouseAd> Make() {
  struct Entry {
    AdFormat format;
    const char* prefix;
    std::vector<const char*> ids;
  };
  // The adverts that speak of an event, by the season they belong to.
  const std::map<std::string, std::string> seasons = {
      {"season_christmas", "christmas"}, {"season_hallowen", "hallowen"}, {"gold_rush", "gold_rush"}};
  const Entry entries[] = {
      {AdFormat::Banner, "banner_", {"season_christmas", "gold_rush", "card_backs", "free_mode"}},
      {AdFormat::Interstitial, "interstitial_",
       {"season_christmas", "season_hallowen", "gold_rush", "card_backs", "backgrounds", "free_mode"}},
      {AdFormat::Rewarded, "rewarded_", {"gold", "energy"}},
  };
  std::vector<HouseAd> all;
  for (const Entry& entry : entries) {
    for (const char* id : entry.ids) {
      const auto season = seasons.find(id);
      all.push_back({id, entry.format, std::string("ads/") + entry.prefix + id,
                     season == seasons.end() ? std::string() : season->second});
    }
  }
  return all;
}

}  // namespace

const std::vector<HouseAd>& HouseAdCatalog::All() {
  static const std::vector<HouseAd> all = Make();
  return all;
}

std::optional<HouseAd> HouseAdCatalog::Next(AdFormat format, const engine::DateTime& today) {
  std::vector<const HouseAd*> ofFormat;
  for (const HouseAd& ad : All()) {
    if (ad.format == format) ofFormat.push_back(&ad);
  }
  std::size_t& served = m_served[format];
  // In turn, passing over those out of season today.
  for (std::size_t tried = 0; tried < ofFormat.size(); ++tried) {
    const HouseAd& next = *ofFormat[served % ofFormat.size()];
    ++served;
    if (RunsOn(next, today)) return next;
  }
  return std::nullopt;
}

bool HouseAdCatalog::RunsOn(const HouseAd& ad, const engine::DateTime& today) const {
  if (ad.season.empty()) return true;
  const auto spans = m_seasons.find(ad.season);
  if (spans == m_seasons.end()) return false;
  return std::any_of(spans->second.begin(), spans->second.end(), [&today](const SeasonWindow& span) { return span.Contains(today); });
}

}  // namespace platform::ads
