#pragma once
// Fixed values of the game: popup keys and amounts.
#include <string_view>

namespace pairly::GameVariables {

inline constexpr std::string_view POPUP_AGREEMENT = "POPUP_AGREEMENT";

}  // namespace pairly::GameVariables
