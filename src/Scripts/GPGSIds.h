/*
 * Compile-time names for the achievement identifiers, grouped by achievement and then by tier. The
 * code holds no state and runs nothing: each constant is a view over a string literal, which lives
 * as long as the program, so a caller can keep or pass one on without owning anything.
 */
#pragma once
// The game-services achievement identifiers, three incremental achievements (one per tier) for
// each of the six game achievements. The values are the identifiers the game-services console
// issues for this build.
#include <string_view>

namespace pairly {

// Used only as a scope for the names; its members are static, so no object has to be made to read
// them.
class GPGSIds {
 public:
  // Name and value run in step: the achievement fixes the ACH number and the name's suffix fixes
  // the TIER number, so tier 2 of the fourth group reads "PAIRLY-ACH4-TIER-2".
  static constexpr std::string_view achievement_i_love_shopping_tier_1 = "PAIRLY-ACH1-TIER-1";
  static constexpr std::string_view achievement_i_love_shopping_tier_2 = "PAIRLY-ACH1-TIER-2";
  static constexpr std::string_view achievement_i_love_shopping_tier_3 = "PAIRLY-ACH1-TIER-3";
  static constexpr std::string_view achievement_lets_play_tier_1 = "PAIRLY-ACH2-TIER-1";
  static constexpr std::string_view achievement_lets_play_tier_2 = "PAIRLY-ACH2-TIER-2";
  static constexpr std::string_view achievement_lets_play_tier_3 = "PAIRLY-ACH2-TIER-3";
  static constexpr std::string_view achievement_this_is_an_opportunity_tier_1 = "PAIRLY-ACH3-TIER-1";
  static constexpr std::string_view achievement_this_is_an_opportunity_tier_2 = "PAIRLY-ACH3-TIER-2";
  static constexpr std::string_view achievement_this_is_an_opportunity_tier_3 = "PAIRLY-ACH3-TIER-3";
  static constexpr std::string_view achievement_celebrate_with_us_tier_1 = "PAIRLY-ACH4-TIER-1";
  static constexpr std::string_view achievement_celebrate_with_us_tier_2 = "PAIRLY-ACH4-TIER-2";
  static constexpr std::string_view achievement_celebrate_with_us_tier_3 = "PAIRLY-ACH4-TIER-3";
  static constexpr std::string_view achievement_im_rich_tier_1 = "PAIRLY-ACH5-TIER-1";
  static constexpr std::string_view achievement_im_rich_tier_2 = "PAIRLY-ACH5-TIER-2";
  static constexpr std::string_view achievement_im_rich_tier_3 = "PAIRLY-ACH5-TIER-3";
  static constexpr std::string_view achievement_i_love_the_art_tier_1 = "PAIRLY-ACH6-TIER-1";
  static constexpr std::string_view achievement_i_love_the_art_tier_2 = "PAIRLY-ACH6-TIER-2";
  static constexpr std::string_view achievement_i_love_the_art_tier_3 = "PAIRLY-ACH6-TIER-3";
};

}  // namespace pairly
