#pragma once
// The console's operator accounts (pairly-server admin operator ...): a name, a role and an
// argon2id password hash. Every change is written in the admin trail in its own transaction, and
// removing an operator ends their console sessions with it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Server/Clock.h"
#include "Server/Console/OperatorRole.h"
#include "Server/Result.h"
#include "Server/Storage/DbConnection.h"
#include "Server/Storage/DbPool.h"

namespace server {

struct OperatorAccount {
  Operator who;
  std::int64_t createdAtMs = 0;
  std::int64_t updatedAtMs = 0;
};

class OperatorAccounts {
 public:
  static constexpr std::size_t kMaxNameCharacters = 64;
  static constexpr std::size_t kMinPasswordCharacters = 10;
  static constexpr std::size_t kMaxPasswordCharacters = 200;

  OperatorAccounts(DbPool& pool, const Clock& clock) : m_pool(pool), m_clock(clock) {}

  // Letters, digits, '.', '_' and '-', 1 to kMaxNameCharacters: a name that prints the same
  // everywhere it is shown (the trail, the terminal, the page).
  static bool ValidName(const std::string& name);
  // Why a password may not be used, or nothing.
  static std::optional<std::string> PasswordProblem(const std::string& password);

  Status Add(const std::string& name, OperatorRole role, const std::string& passwordHash);
  Result<std::vector<OperatorAccount>> List();
  Status Remove(const std::string& name);
  Status SetRole(const std::string& name, OperatorRole role);

  // The account and its password hash, inside the caller's transaction.
  struct Stored {
    Operator who;
    std::string passwordHash;
  };
  static Result<std::optional<Stored>> Find(DbConnection& db, const std::string& name);

 private:
  DbPool& m_pool;
  const Clock& m_clock;
};

}  // namespace server
