#pragma once
// What importing a title would change, entry by entry: for each section of TitleSections, the
// entries added and removed, and for an entry in both, each field that changed with its value
// before and after ("VirtualCurrencyPrices.GD": 1500 -> 700, "Days[Day=7].Amount": 1000 -> 900).
// Rows of a list are matched by the first field whose values tell them apart, so a row inserted
// in the middle is one row added, not every later row changed.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "Server/Seed/TitleConfig.h"

namespace server {

struct TitleChange {
  enum class Kind { Added, Removed, Changed };
  std::string section;
  std::string key;    // the entry
  std::string field;  // empty: the whole entry
  Kind kind = Kind::Changed;
  nlohmann::ordered_json before;  // null when added
  nlohmann::ordered_json after;   // null when removed
};

class TitleDiff {
 public:
  static std::vector<TitleChange> Between(const TitleConfig& before, const TitleConfig& after);
  static std::vector<TitleChange> Between(const nlohmann::ordered_json& beforeSections,
                                          const nlohmann::ordered_json& afterSections);
  // [{section, key, field, change: "added" | "removed" | "changed", before, after}]
  static nlohmann::ordered_json ToJson(const std::vector<TitleChange>& changes);
};

}  // namespace server
