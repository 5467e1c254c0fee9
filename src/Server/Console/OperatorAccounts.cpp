#include "Server/Console/OperatorAccounts.h"

#include "Server/Admin/AdminHistory.h"

namespace server {

namespace {

ApiError NoSuchOperator(const std::string& name) {
  return ApiError::Make(ErrorCode::AccountNotFound, "There is no operator " + name + ".", "name");
}

}  // namespace

bool OperatorAccounts::ValidName(const std::string& name) {
  if (name.empty() || name.size() > kMaxNameCharacters) return false;
  for (const char letter : name) {
    const bool plain = (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z') ||
                       (letter >= '0' && letter <= '9') || letter == '.' || letter == '_' || letter == '-';
    if (!plain) return false;
  }
  return true;
}

std::optional<std::string> OperatorAccounts::PasswordProblem(const std::string& password) {
  if (password.size() < kMinPasswordCharacters) {
    return "An operator's password has at least " + std::to_string(kMinPasswordCharacters) + " characters.";
  }
  if (password.size() > kMaxPasswordCharacters) {
    return "An operator's password has at most " + std::to_string(kMaxPasswordCharacters) + " characters.";
  }
  if (password.find('\0') != std::string::npos) return "A password may not hold the NUL character.";
  return std::nullopt;
}

Status OperatorAccounts::Add(const std::string& name, OperatorRole role, const std::string& passwordHash) {
  if (!ValidName(name)) {
    return ApiError::Make(ErrorCode::InvalidArguments,
                          "An operator name has 1 to 64 letters, digits, '.', '_' or '-'.", "name");
  }
  return m_pool.Transact(TxMode::Write, [&](DbConnection& db) -> Status {
    auto added = db.Run("operator.insert", {name, std::string(RoleName(role)), passwordHash, m_clock.NowMs()});
    if (!added) return added.error();
    if (added->affected == 0) {
      return ApiError::Make(ErrorCode::Conflict, "There is an operator " + name + " already.", "name");
    }
    return AdminHistory::Record(db, m_clock, TrailEntry{{}, "operator add", name + " as " + RoleName(role), {}, {}});
  });
}

Result<std::vector<OperatorAccount>> OperatorAccounts::List() {
  auto rows = m_pool.Transact(TxMode::Read, [](DbConnection& db) { return db.Run("operator.list", {}); });
  if (!rows) return rows.error();
  std::vector<OperatorAccount> accounts;
  for (const DbRow& row : rows->rows) {
    accounts.push_back({{row.Text(0), ParseRole(row.Text(1)).value_or(OperatorRole::Viewer)}, row.Int(2), row.Int(3)});
  }
  return accounts;
}

Status OperatorAccounts::Remove(const std::string& name) {
  return m_pool.Transact(TxMode::Write, [&](DbConnection& db) -> Status {
    if (auto ended = db.Run("operatorSession.deleteFor", {name}); !ended) return ended.error();
    auto removed = db.Run("operator.delete", {name});
    if (!removed) return removed.error();
    if (removed->affected == 0) return NoSuchOperator(name);
    return AdminHistory::Record(db, m_clock, TrailEntry{{}, "operator remove", name, {}, {}});
  });
}

Status OperatorAccounts::SetRole(const std::string& name, OperatorRole role) {
  return m_pool.Transact(TxMode::Write, [&](DbConnection& db) -> Status {
    auto changed = db.Run("operator.setRole", {name, std::string(RoleName(role)), m_clock.NowMs()});
    if (!changed) return changed.error();
    if (changed->affected == 0) return NoSuchOperator(name);
    return AdminHistory::Record(db, m_clock,
                                TrailEntry{{}, "operator set-role", name + " to " + RoleName(role), {}, {}});
  });
}

Result<std::optional<OperatorAccounts::Stored>> OperatorAccounts::Find(DbConnection& db, const std::string& name) {
  auto rows = db.Run("operator.find", {name});
  if (!rows) return rows.error();
  if (rows->empty()) return std::optional<Stored>{};
  const DbRow& row = rows->front();
  return std::optional<Stored>{Stored{{row.Text(0), ParseRole(row.Text(1)).value_or(OperatorRole::Viewer)}, row.Text(2)}};
}

}  // namespace server
