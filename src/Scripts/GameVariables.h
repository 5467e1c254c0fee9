#pragma once
// Fixed values of the game: popup keys (each text equals its name), the real-money bundle
// identifiers and reward amounts.
#include <string_view>

namespace pairly::GameVariables {

inline constexpr std::string_view POPUP_LANGUAGE = "POPUP_LANGUAGE";
inline constexpr std::string_view POPUP_IGM = "POPUP_IGM";
inline constexpr std::string_view POPUP_TUTORIAL = "POPUP_TUTORIAL";
inline constexpr std::string_view POPUP_RESULT = "POPUP_RESULT";
inline constexpr std::string_view POPUP_CONFIRMATION = "POPUP_CONFIRMATION";
inline constexpr std::string_view POPUP_START_MISSION = "POPUP_START_MISSION";
inline constexpr std::string_view POPUP_NEC = "POPUP_NEC";
inline constexpr std::string_view POPUP_INFO_EVENT = "POPUP_INFO_EVENT";
inline constexpr std::string_view POPUP_ADS_REWARD = "POPUP_ADS_REWARD";
inline constexpr std::string_view POPUP_LOGIN = "POPUP_LOGIN";
inline constexpr std::string_view POPUP_LINKED = "POPUP_LINKED";
inline constexpr std::string_view POPUP_ACCOUNT_SWITCH = "POPUP_ACCOUNT_SWITCH";
inline constexpr std::string_view POPUP_RATE = "POPUP_RATE";
inline constexpr std::string_view POPUP_AGREEMENT = "POPUP_AGREEMENT";

// Each value must match the product identifier registered with the store exactly, or a purchase
// cannot find it.
inline constexpr std::string_view STORE_ITEM_1 = "com.ztgame.tavlnew.bundle_gold_small";
inline constexpr std::string_view STORE_ITEM_2 = "com.ztgame.tavlnew.bundle_gold_medium";

// Plain whole amounts, usable in constant expressions.
inline constexpr int ADS_REWARDS = 70;
inline constexpr int OPTIONAL_REWARD = 25000;

}  // namespace pairly::GameVariables
