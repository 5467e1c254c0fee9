#pragma once
// What the console's Players section reads and changes. Reading: finding players (by id, display
// name, e-mail, device or custom id) and everything kept about one (balances, ledger, inventory,
// data keys, sign-ins, refused grants, the admin trail about them). Changing, for support:
// granting or charging currency through the same wallet rules as the service (no balance below
// zero or past its cap; a ledger row whose source names the console and its operator, with the
// reason), revoking an item, lifting an e-mail sign-in's lock-out. Every change writes its admin
// trail row in the change's own transaction: who (the operator), when, what and why.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "Server/Clock.h"
#include "Server/Console/OperatorRole.h"
#include "Server/Result.h"
#include "Server/Seed/TitleConfigHolder.h"
#include "Server/Services/AccountService.h"
#include "Server/Services/InventoryService.h"
#include "Server/Services/WalletService.h"
#include "Server/Storage/DbPool.h"

namespace server {

struct LedgerFilter {
  std::string code;    // empty: every currency
  std::string source;  // empty: every source; "console" also takes "console:NAME"
  std::int64_t beforeId = 0;  // 0: from the newest row
  std::int64_t limit = 50;
};

class PlayerCare {
 public:
  struct Dependencies {
    DbPool& pool;
    const Clock& clock;
    TitleConfigHolder& title;
    const WalletService& wallet;
    const InventoryService& inventory;
    AccountService& accounts;
  };
  static constexpr std::size_t kMaxReasonCharacters = 200;

  explicit PlayerCare(Dependencies dependencies) : m(dependencies) {}

  // `by`: "any", "id", "name", "email", "device" or "custom".
  Result<nlohmann::json> Search(const std::string& text, const std::string& by, std::int64_t limit,
                                std::int64_t offset);
  Result<nlohmann::json> Player(const std::string& playerId);
  Result<nlohmann::json> Ledger(const std::string& playerId, const LedgerFilter& filter);
  // Adds each entry's "displayName" (null when the player has none) by its "playerId".
  Status AddDisplayNames(nlohmann::json& entries);

  // `delta` > 0 grants, < 0 charges. Answers the balance after it.
  Result<nlohmann::json> ChangeBalance(const Operator& who, const std::string& playerId, const std::string& code,
                                       std::int64_t delta, const std::string& reason);
  Result<nlohmann::json> RevokeItem(const Operator& who, const std::string& playerId, const std::string& instanceId,
                                    const std::string& reason);
  Result<nlohmann::json> UnlockSignIn(const Operator& who, const std::string& playerId, const std::string& reason);

 private:
  Dependencies m;
};

}  // namespace server
