/*
 * Converts the failure setting to and from its word; parsing compares against AdFailureName, so
 * both directions share one spelling, and case matters.
 */
#include "Platform/Ads/AdNetworkSettings.h"

namespace platform::ads {

std::optional<AdFailure> ParseAdFailure(std::string_view text) {
  for (AdFailure failure : {AdFailure::None, AdFailure::Load, AdFailure::Show}) {
    if (text == AdFailureName(failure)) return failure;
  }
  return std::nullopt;
}

std::string_view AdFailureName(AdFailure failure) {
  switch (failure) {
    case AdFailure::None:
      return "none";
    case AdFailure::Load:
      return "load";
    case AdFailure::Show:
      return "show";
  }
  return "none";
}

}  // namespace platform::ads
