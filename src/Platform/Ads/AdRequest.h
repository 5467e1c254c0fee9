#pragma once
// What a provider hands the network: one request per load, and the configuration that holds
// for every request of the run.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/Ads/HouseAd.h"

namespace platform::ads {

struct AdRequest {
  AdFormat format = AdFormat::Banner;
  std::string unit;  // the ad unit or placement identifier
  std::set<std::string> keywords;
};

struct RequestConfiguration {
  bool sameAppKey = false;
  std::optional<bool> childDirected;         // none: unspecified
  std::optional<bool> underAgeOfConsent;     // none: unspecified
  std::string maxAdContentRating;            // "G", "PG", "T", "MA"
  std::vector<std::string> testDeviceIds;
};

}  // namespace platform::ads
