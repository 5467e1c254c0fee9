#pragma once
// How the ad network stand-in answers, so that every path of the adverts can be seen and
// tested: how many loads find an advert, how long a load takes, what fails, and how long a
// rewarded video runs. Set from the start options (`pairly --ads-fill 0.5 --ads-latency 3`).
#include <optional>
#include <string>
#include <string_view>

namespace platform::ads {

enum class AdFailure {
  None,  // loads and shows succeed (as far as the fill allows)
  Load,  // every load ends with a network error
  Show,  // adverts load, but a full-screen advert fails to show
};

struct AdNetworkSettings {
  // Share of loads answered with an advert, 0..1; the others get "no fill". Spread evenly
  // (0.5: every second load), not drawn at random, so that a run can be replayed.
  double fill = 1.0;
  // Engine seconds from a load to its answer (virtual time in headless runs).
  double latencySeconds = 1.0;
  AdFailure failure = AdFailure::None;
  // How long a rewarded video runs before it pays.
  double videoSeconds = 15.0;
};

// "none", "load", "show"; none for any other text.
std::optional<AdFailure> ParseAdFailure(std::string_view text);
std::string_view AdFailureName(AdFailure failure);

}  // namespace platform::ads
