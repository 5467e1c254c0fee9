/*
 * Holds a fixed table of house adverts and hands them out in rotation, with a separate counter for
 * each format.
 */
#include "Platform/Ads/HouseAdCatalog.h"

#include <string>

namespace platform::ads {
namespace {

std::vector<HouseAd> Make() {
  struct Entry {
    AdFormat format;
    const char* prefix;
    std::vector<const char*> ids;
  };
  const Entry entries[] = {
      {AdFormat::Banner, "banner_", {"season_christmas", "gold_rush", "card_backs", "free_mode"}},
      {AdFormat::Interstitial, "interstitial_",
       {"season_christmas", "season_hallowen", "gold_rush", "card_backs", "backgrounds", "free_mode"}},
      {AdFormat::Rewarded, "rewarded_", {"gold", "energy"}},
  };
  std::vector<HouseAd> all;
  for (const Entry& entry : entries) {
    // The picture path is joined from the parts: "ads/", "banner_" and "gold_rush" give
    // "ads/banner_gold_rush".
    for (const char* id : entry.ids) all.push_back({id, entry.format, std::string("ads/") + entry.prefix + id});
  }
  return all;
}

}  // namespace

const std::vector<HouseAd>& HouseAdCatalog::All() {
  static const std::vector<HouseAd> all = Make();
  return all;
}

// Each format needs at least one entry in the table, or the remainder below would divide by zero.
// With the two rewarded adverts, counts 0, 1 and 2 give "gold", "energy" and "gold" again. The
// counter starts at 0 on a format's first use and belongs to this catalogue object.
HouseAd HouseAdCatalog::Next(AdFormat format) {
  std::vector<const HouseAd*> ofFormat;
  for (const HouseAd& ad : All()) {
    if (ad.format == format) ofFormat.push_back(&ad);
  }
  std::size_t& served = m_served[format];
  const HouseAd& next = *ofFormat[served % ofFormat.size()];
  ++served;
  return next;
}

}  // namespace platform::ads
