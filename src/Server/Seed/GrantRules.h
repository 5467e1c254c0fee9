#pragma once
// How much currency the server functions may grant (grants.json of the title seed): the largest
// amount of each currency one call of each granting function may add, larger amounts that only a
// cheat-enabled title allows, how many grants a player may receive per minute, and the totals per
// currency over which the operator's audit lists a player. Charges are bounded by the balance and
// have no rule here.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>

#include "Server/Result.h"

namespace server {

using AmountMap = std::map<std::string, std::int64_t>;

struct GrantRules {
  std::int64_t grantsPerMinute = 0;
  bool cheatsEnabled = false;
  std::map<std::string, AmountMap> maxAmount;       // function -> currency -> amount
  std::map<std::string, AmountMap> cheatMaxAmount;  // the same, in a cheat-enabled title
  AmountMap auditTotals;                            // currency -> total in the audit's window

  static Result<GrantRules> Parse(const nlohmann::json& root);
  // The most one call of `function` may grant of `code`; 0 when it may grant none.
  std::int64_t MaxAmount(const std::string& function, const std::string& code) const;
};

}  // namespace server
