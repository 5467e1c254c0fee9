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

constexpr FunctionDef kFunctions[] = {
    {"giftGold", "GD", +1},    {"consumeEnergy", "EG", -1}, {"addTrophy", "TR", +1},
    {"addedVC", nullptr, +1},  {"substractVC", nullptr, -1},
};

}  // namespace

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
  JsonArgs args(arguments);
  const auto amount = args.Integer("amount", Need::Required, 1, WalletService::kMaxBalance);
  std::string code;
  std::string reason;
  if (function->currency != nullptr) {
    code = function->currency;
    reason = args.String("reason", Need::Optional, 200).value_or("");
  } else {
    const auto currency = args.String("currency", Need::Required, 8);
    if (currency && m_config.Get()->Currency(*currency) == nullptr) {
      args.Problem("currency", "currency must be one of the title's currency codes; " + *currency + " is not.");
    }
    code = currency.value_or("");
  }
  if (!args.ok()) {
    ApiError error = args.error();
    if (error.details.contains("amount")) error.code = ErrorCode::InvalidAmount;
    if (error.details.contains("currency")) error.code = ErrorCode::UnknownCurrency;
    error.message = name + ": " + error.message;
    return error;
  }
  auto balance = m_economy.ChangeBalance({playerId, code, function->sign * *amount, "function:" + name, reason});
  if (!balance) return balance.error();
  return nlohmann::json{{"FunctionName", name},
                        {"FunctionResult", {{"Currency", code}, {"Amount", function->sign * *amount}, {"Balance", balance.value()}}}};
}

}  // namespace server
