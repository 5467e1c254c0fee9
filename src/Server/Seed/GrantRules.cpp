#include "Server/Seed/GrantRules.h"

#include <algorithm>

namespace server {

namespace {

ApiError Bad(const std::string& what) {
  return ApiError::Make(ErrorCode::InvalidArguments, "Title configuration grants: " + what, "grants");
}

bool ReadAmounts(const nlohmann::json& object, AmountMap& amounts) {
  if (!object.is_object()) return false;
  for (const auto& [code, amount] : object.items()) {
    // An unsigned number past the signed 64-bit range turns negative in this conversion, so it is
    // refused as well.
    if (!amount.is_number_integer() || amount.get<std::int64_t>() < 0) return false;
    amounts[code] = amount.get<std::int64_t>();
  }
  return true;
}

bool ReadPerFunction(const nlohmann::json& root, const char* key, std::map<std::string, AmountMap>& perFunction) {
  const auto found = root.find(key);
  // An absent section is valid and leaves the map empty, so its lookups give 0.
  if (found == root.end()) return true;
  if (!found->is_object()) return false;
  for (const auto& [function, amounts] : found->items()) {
    if (!ReadAmounts(amounts, perFunction[function])) return false;
  }
  return true;
}

std::string Field(const nlohmann::json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool ReadPaidTables(const nlohmann::json& root, std::vector<PaidTable>& tables) {
  const auto found = root.find("PaidFromTables");
  if (found == root.end()) return true;
  if (!found->is_array()) return false;
  for (const auto& entry : *found) {
    if (!entry.is_object()) return false;
    PaidTable table{Field(entry, "TitleData"), Field(entry, "Rows"),          Field(entry, "Function"),
                    Field(entry, "Amount"),    Field(entry, "CurrencyField"), Field(entry, "Currency")};
    if (const auto when = entry.find("When"); when != entry.end()) {
      if (!when->is_object()) return false;
      table.when = *when;
    }
    if (table.titleData.empty() || table.rows.empty() || table.function.empty() || table.amountField.empty() ||
        table.currencyField.empty() == table.currency.empty()) {
      return false;
    }
    tables.push_back(std::move(table));
  }
  return true;
}

std::int64_t Lookup(const std::map<std::string, AmountMap>& perFunction, const std::string& function,
                    const std::string& code) {
  const auto amounts = perFunction.find(function);
  if (amounts == perFunction.end()) return 0;
  const auto amount = amounts->second.find(code);
  return amount == amounts->second.end() ? 0 : amount->second;
}

}  // namespace

Result<GrantRules> GrantRules::Parse(const nlohmann::json& root) {
  if (!root.is_object()) return Bad("must be an object");
  GrantRules rules;
  const auto perMinute = root.find("GrantsPerMinute");
  if (perMinute == root.end() || !perMinute->is_number_integer() || perMinute->get<std::int64_t>() < 1) {
    return Bad("GrantsPerMinute must be a whole number from 1");
  }
  rules.grantsPerMinute = perMinute->get<std::int64_t>();
  const auto cheats = root.find("CheatsEnabled");
  if (cheats != root.end() && !cheats->is_boolean()) return Bad("CheatsEnabled must be true or false");
  rules.cheatsEnabled = cheats != root.end() && cheats->get<bool>();
  if (!ReadPerFunction(root, "MaxAmount", rules.maxAmount) ||
      !ReadPerFunction(root, "CheatMaxAmount", rules.cheatMaxAmount)) {
    return Bad("MaxAmount and CheatMaxAmount map function names to {currency: whole amount from 0}");
  }
  if (const auto totals = root.find("AuditTotals"); totals != root.end() && !ReadAmounts(*totals, rules.auditTotals)) {
    return Bad("AuditTotals maps currencies to whole amounts from 0");
  }
  if (!ReadPaidTables(root, rules.paidTables)) {
    return Bad("PaidFromTables lists {TitleData, Rows, Function, Amount, and CurrencyField or Currency, When}");
  }
  return rules;
}

// The cheat limit can raise the regular one but not lower it. With 100 regular and 5000 for
// cheats, the answer is 5000 when cheats are enabled and 100 otherwise; with 100 and 50 it is 100
// either way.
std::int64_t GrantRules::MaxAmount(const std::string& function, const std::string& code) const {
  const std::int64_t regular = Lookup(maxAmount, function, code);
  return cheatsEnabled ? std::max(regular, Lookup(cheatMaxAmount, function, code)) : regular;
}

}  // namespace server
