#pragma once
// The server functions the game calls by name to grant or charge currency: "giftGold",
// "consumeEnergy", "addTrophy" take {amount, reason}; "addedVC" and "substractVC" take
// {amount, currency}. Amounts are whole numbers from 1 up; anything else is refused with a
// clear error and changes nothing. Grants are bounded by the title's grant rules: at most the
// configured amount per call of each function and currency (4042), and at most so many grants
// per player a minute (4043); refused grants are kept for the operator's audit.
#include <nlohmann/json.hpp>

#include <string>

#include "Server/Result.h"
#include "Server/Seed/TitleConfigHolder.h"
#include "Server/Services/EconomyService.h"

namespace server {

class ServerFunctions {
 public:
  ServerFunctions(EconomyService& economy, TitleConfigHolder& config) : m_economy(economy), m_config(config) {}
  // {FunctionName, FunctionResult: {Currency, Amount, Balance}}
  Result<nlohmann::json> Execute(const std::string& playerId, const std::string& name, const nlohmann::json& arguments);

 private:
  Result<std::int64_t> Grant(const TitleConfig& config, const BalanceChange& change, const std::string& name);

  EconomyService& m_economy;
  TitleConfigHolder& m_config;
};

}  // namespace server
