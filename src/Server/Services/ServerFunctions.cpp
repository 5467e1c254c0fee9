/*
 * Turns a named function call into a signed balance change and runs it through the economy
 * service. Execute looks the name up in a fixed table, checks the arguments against the current
 * title configuration and builds the change. Positive changes then pass through Grant, which
 * applies the title's limits and records refusals, while charges go straight to ChangeBalance.
 */
#include "Server/Services/ServerFunctions.h"

#include "Server/Http/JsonArgs.h"
#include "Server/Services/WalletService.h"

namespace server {

namespace {

struct FunctionDef {
  const char* name;
  const char* currency;  // nullptr: the "currency" argument names it
  int sign;
};

// The sign decides more than the direction: +1 entries are subject to the grant rules in Grant, -1
// entries are not.
constexpr FunctionDef kFunctions[] = {
    {"giftGold", "GD", +1},    {"consumeEnergy", "EG", -1}, {"addTrophy", "TR", +1},
    {"addedVC", nullptr, +1},  {"substractVC", nullptr, -1},
};

// A limit of 0 means the function may not grant this currency, so the message names no number.
// With a limit of 100 and a delta of 250 it reads "giftGold grants at most 100 GD a call, not
// 250."
ApiError TooLarge(const std::string& name, const BalanceChange& change, std::int64_t most) {
  return ApiError::Make(ErrorCode::GrantTooLarge,
                        most == 0 ? name + " does not grant " + change.code + "."
                                  : name + " grants at most " + std::to_string(most) + " " + change.code +
                                        " a call, not " + std::to_string(change.delta) + ".",
                        "amount");
}

bool IsGrantRefusal(ErrorCode code) { return code == ErrorCode::GrantTooLarge || code == ErrorCode::GrantRateLimited; }

}  // namespace

// An amount over the per-call limit is refused without reaching FunctionGrant, so it does not get
// as far as the per-minute rule. Both kinds of grant refusal are recorded before the error is
// returned; other errors are passed back unrecorded.
Result<std::int64_t> ServerFunctions::Grant(const TitleConfig& config, const BalanceChange& change,
                                            const std::string& name) {
  const GrantRules& rules = config.grants();
  const std::int64_t most = rules.MaxAmount(name, change.code);
  Result<std::int64_t> balance = change.delta <= most ? m_economy.FunctionGrant(config, change, rules.grantsPerMinute)
                                                      : Result<std::int64_t>(TooLarge(name, change, most));
  if (!balance && IsGrantRefusal(balance.error().code)) {
    m_economy.RecordRefusal({change.playerId, name, change.code, change.delta, ErrorName(balance.error().code)});
  }
  return balance;
}

Result<nlohmann::json> ServerFunctions::Execute(const std::string& playerId, const std::string& name,
                                                const nlohmann::json& arguments) {
  const FunctionDef* function = nullptr;
  for (const FunctionDef& candidate : kFunctions) {
    if (name == candidate.name) function = &candidate;
  }
  if (function == nullptr) {
    return ApiError::Make(ErrorCode::FunctionNotFound, "There is no server function " + name + ".", "FunctionName");
  }
  if (!arguments.is_object()) {
    return ApiError::Make(ErrorCode::InvalidArguments, "FunctionParameter must be an object.", "FunctionParameter");
  }
  const auto config = m_config.Get();
  JsonArgs args(arguments);
  // The caller sends a positive amount even for a charge; the table's sign is applied further
  // down.
  const auto amount = args.Integer("amount", Need::Required, 1, WalletService::kMaxBalance);
  std::string code;
  std::string reason;
  if (function->currency != nullptr) {
    code = function->currency;
    reason = args.String("reason", Need::Optional, 200).value_or("");
  } else {
    const auto currency = args.String("currency", Need::Required, 8);
    // Looked up only when the argument was read, so a missing currency is not reported a second
    // time as unknown.
    if (currency && config->Currency(*currency) == nullptr) {
      args.Problem("currency", "currency must be one of the title's currency codes; " + *currency + " is not.");
    }
    code = currency.value_or("");
  }
  if (!args.ok()) {
    ApiError error = args.error();
    if (error.details.contains("amount")) error.code = ErrorCode::InvalidAmount;
    // Set after the amount's code, so when both arguments are wrong the reply carries
    // UnknownCurrency.
    if (error.details.contains("currency")) error.code = ErrorCode::UnknownCurrency;
    error.message = name + ": " + error.message;
    return error;
  }
  // Reading *amount relies on the args.ok() check above. An amount of 5 to consumeEnergy becomes a
  // delta of -5 with the source "function:consumeEnergy".
  const BalanceChange change{playerId, code, function->sign * *amount, "function:" + name, reason};
  auto balance = function->sign > 0 ? Grant(*config, change, name) : m_economy.ChangeBalance(*config, change);
  if (!balance) return balance.error();
  return nlohmann::json{{"FunctionName", name},
                        {"FunctionResult", {{"Currency", code}, {"Amount", function->sign * *amount}, {"Balance", balance.value()}}}};
}

}  // namespace server
