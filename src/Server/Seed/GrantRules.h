#pragma once
// How much currency the server functions may grant (grants.json of the title seed): the largest
// amount of each currency one call of each granting function may add, larger amounts that only a
// cheat-enabled title allows, how many grants a player may receive per minute, and the totals per
// currency over which the operator's audit lists a player. Charges are bounded by the balance and
// have no rule here. It also names the title-data tables whose rows a server function pays out
// (the daily rewards, the gold rush's reward), so that an import can hold every row to its cap.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Server/Result.h"

namespace server {

using AmountMap = std::map<std::string, std::int64_t>;

// Rows of a title-data document that the game pays through one function, one row a call: the
// rows are the list under `rows`; each pays the amount in its field `amountField`, in the
// currency its field `currencyField` names or else in the fixed `currency`. `when` keeps only the
// rows whose fields hold those values (a gold rush among the events).
struct PaidTable {
  std::string titleData;
  std::string rows;
  std::string function;
  std::string amountField;
  std::string currencyField;
  std::string currency;
  nlohmann::json when = nlohmann::json::object();
};

struct GrantRules {
  std::int64_t grantsPerMinute = 0;
  bool cheatsEnabled = false;
  std::map<std::string, AmountMap> maxAmount;       // function -> currency -> amount
  std::map<std::string, AmountMap> cheatMaxAmount;  // the same, in a cheat-enabled title
  AmountMap auditTotals;                            // currency -> total in the audit's window
  std::vector<PaidTable> paidTables;

  static Result<GrantRules> Parse(const nlohmann::json& root);
  // The most one call of `function` may grant of `code`; 0 when it may grant none.
  std::int64_t MaxAmount(const std::string& function, const std::string& code) const;
};

}  // namespace server
