#include "Server/Services/AccountService.h"

#include <algorithm>
#include <cctype>

#include "Server/TimeText.h"

namespace server {

namespace {

// The text is stored as the credential's kind, and other methods spell the same words out as
// literals. Changing one here would leave existing credentials of that kind unfound.
const char* KindName(CredentialKind kind) {
  switch (kind) {
    case CredentialKind::Device: return "device";
    case CredentialKind::Custom: return "custom";
    case CredentialKind::Email: return "email";
    case CredentialKind::GameServices: return "game_services";
  }
  return "device";
}

ApiError NotFound() {
  return ApiError::Make(ErrorCode::AccountNotFound, "No account is known for these sign-in details.");
}

}  // namespace

nlohmann::json SignInResult::ToJson() const {
  nlohmann::json reply = {{"PlayerId", playerId},
                          {"SessionTicket", sessionTicket},
                          {"NewlyCreated", newlyCreated},
                          {"EntityToken",
                           {{"Entity", {{"Id", entityId}, {"Type", "player"}}},
                            {"TokenExpiration", TimeText::Format(ticketExpiresAtMs)}}}};
  // Zero stands for no earlier login, as on a new account, and the field is then left out.
  if (lastLoginMs > 0) reply["LastLoginTime"] = TimeText::Format(lastLoginMs);
  return reply;
}

std::string AccountService::NormalizeEmail(const std::string& email) {
  std::string lower = email;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

AccountService::AccountService(Dependencies dependencies)
    : m(dependencies), m_passwords(m.clock, m.passwordCost, m.passwordLimits) {}

Status AccountService::RecordSignIn(DbConnection& db, const std::string& playerId, const char* kind,
                                    const std::string& address, const char* outcome) {
  const std::int64_t now = m.clock.NowMs();
  if (auto purged = db.Run("signIn.purgeOld", {playerId, now - kSignInsKeptMs}); !purged) return purged.error();
  auto stored = db.Run("signIn.insert", {playerId, std::string(kind), address, std::string(outcome), now});
  if (!stored) return stored.error();
  return Ok{};
}

std::int64_t AccountService::EmailSignInWaitMs(const std::string& email) {
  return m_passwords.WaitMs(NormalizeEmail(email));
}

void AccountService::UnlockEmailSignIn(const std::string& email) { m_passwords.Unlock(NormalizeEmail(email)); }

Result<SignInResult> AccountService::OpenSession(DbConnection& db, const std::string& playerId, bool created,
                                                 const char* kind, const std::string& address) {
  auto player = db.Run("player.get", {playerId});
  if (!player) return player.error();
  if (player->empty()) return NotFound();
  SignInResult result;
  result.playerId = playerId;
  result.entityId = player->front().Text(1);
  result.newlyCreated = created;
  result.lastLoginMs = created ? 0 : player->front().Int(3);
  if (auto touched = db.Run("player.touchLogin", {playerId, m.clock.NowMs()}); !touched) return touched.error();
  auto issued = m.sessions.Issue(db, playerId);
  if (!issued) return issued.error();
  result.sessionTicket = issued->ticket;
  result.ticketExpiresAtMs = issued->expiresAtMs;
  if (Status recorded = RecordSignIn(db, playerId, kind, address, "signed in"); !recorded) return recorded.error();
  return result;
}

Result<SignInResult> AccountService::SignInLocked(DbConnection& db, const char* kind, const std::string& credential,
                                                  bool createAccount, const std::string& address) {
  auto found = db.Run("credential.find", {std::string(kind), credential});
  if (!found) return found.error();
  if (!found->empty()) return OpenSession(db, found->front().Text(0), false, kind, address);
  if (!createAccount) return NotFound();

  const std::string playerId = Crypto::NewId();
  const std::int64_t now = m.clock.NowMs();
  if (auto made = db.Run("player.insert", {playerId, Crypto::NewId(), now}); !made) return made.error();
  auto linked = db.Run("credential.insert", {std::string(kind), credential, playerId, std::monostate{}, now});
  if (!linked) return linked.error();
  if (linked->affected == 0) {
    // Another request made this account a moment ago: start over and sign in to that one.
    ApiError raced = ApiError::Make(ErrorCode::Conflict, "The account was created concurrently.");
    raced.transient = true;
    return raced;
  }
  if (Status opened = m.wallet.OpenAccount(db, *m.config.Get(), playerId); !opened) return opened.error();
  return OpenSession(db, playerId, true, kind, address);
}

Result<SignInResult> AccountService::SignInWithId(CredentialKind kind, const std::string& id, bool createAccount,
                                                  const std::string& address) {
  return m.pool.Transact(TxMode::Write,
                         [&](DbConnection& db) { return SignInLocked(db, KindName(kind), id, createAccount, address); });
}

Result<SignInResult> AccountService::SignInWithEmail(const std::string& email, const std::string& password,
                                                     const std::string& address) {
  const std::string key = NormalizeEmail(email);
  if (auto paused = m_passwords.Paused(key, address)) return *paused;
  auto found = m.pool.Transact(TxMode::Read, [&](DbConnection& db) {
    return db.Run("credential.find", {std::string("email"), key});
  });
  if (!found) return found.error();
  if (found->empty()) {
    m_passwords.RecordFailure(key, address);
    return NotFound();
  }
  // The slow hash check runs outside any transaction.
  const Result<bool> right = m_passwords.Check(found->front().Text(1), password);
  if (!right) return right.error();
  const std::string playerId = found->front().Text(0);
  if (!right.value()) {
    m_passwords.RecordFailure(key, address);
    // Kept for the player's support case; the guard bounds how many a guesser can add.
    Status recorded = m.pool.Transact(TxMode::Write, [&](DbConnection& db) {
      return RecordSignIn(db, playerId, "email", address, "wrong password");
    });
    if (!recorded) return recorded.error();
    return ApiError::Make(ErrorCode::InvalidEmailOrPassword, "The e-mail address or the password is not right.",
                          "Password");
  }
  m_passwords.RecordSuccess(key, address);
  return m.pool.Transact(TxMode::Write,
                         [&](DbConnection& db) { return OpenSession(db, playerId, false, "email", address); });
}

Result<SignInResult> AccountService::SignInWithServerAuthCode(const std::string& code, bool createAccount,
                                                              const std::string& address) {
  return m.pool.Transact(TxMode::Write, [&](DbConnection& db) -> Result<SignInResult> {
    auto account = m.gameServices.ConsumeServerAuthCode(db, code);
    if (!account) return account.error();
    return SignInLocked(db, "game_services", account.value(), createAccount, address);
  });
}

// Keeps the link one to one. If a player is linked to account X, linking X again succeeds without
// a change, linking account Y is refused, and so is another player who asks for X.
Status AccountService::LinkGameServices(const std::string& playerId, const std::string& code) {
  return m.pool.Transact(TxMode::Write, [&](DbConnection& db) -> Status {
    auto account = m.gameServices.ConsumeServerAuthCode(db, code);
    if (!account) return account.error();
    auto owner = db.Run("credential.find", {std::string("game_services"), account.value()});
    if (!owner) return owner.error();
    if (!owner->empty()) {
      if (owner->front().Text(0) == playerId) return Ok{};
      return ApiError::Make(ErrorCode::AccountAlreadyLinked,
                            "This game-services account is already linked to another player.", "ServerAuthCode");
    }
    auto mine = db.Run("credential.ofPlayer", {playerId, std::string("game_services")});
    if (!mine) return mine.error();
    if (!mine->empty()) {
      return ApiError::Make(ErrorCode::AccountAlreadyLinked,
                            "This player is already linked to another game-services account.", "ServerAuthCode");
    }
    auto linked = db.Run("credential.insert", {std::string("game_services"), account.value(), playerId,
                                               std::monostate{}, m.clock.NowMs()});
    if (!linked) return linked.error();
    // No row added means the account was taken after the lookup above, so the answer is the same
    // as for an owner found there.
    if (linked->affected == 0) {
      return ApiError::Make(ErrorCode::AccountAlreadyLinked,
                            "This game-services account is already linked to another player.", "ServerAuthCode");
    }
    return Ok{};
  });
}

Status AccountService::AddUsernamePassword(const std::string& playerId, const std::string& username,
                                           const std::string& email, const std::string& password) {
  const std::string key = NormalizeEmail(email);
  // Hashed before the transaction begins, because the hash is slow by design and would hold up
  // other writers.
  const Result<std::string> hash = m_passwords.Hash(password);
  if (!hash) return hash.error();
  return m.pool.Transact(TxMode::Write, [&](DbConnection& db) -> Status {
    auto mine = db.Run("credential.ofPlayer", {playerId, std::string("email")});
    if (!mine) return mine.error();
    // A player has at most one e-mail credential; this method adds one and never replaces it.
    if (!mine->empty()) {
      return ApiError::Make(ErrorCode::AccountAlreadyLinked, "This player already has an e-mail address.", "Email");
    }
    auto owner = db.Run("credential.find", {std::string("email"), key});
    if (!owner) return owner.error();
    if (!owner->empty()) {
      return ApiError::Make(ErrorCode::AccountAlreadyLinked, "This e-mail address belongs to another player.", "Email");
    }
    auto named = db.Run("player.findUsername", {username});
    if (!named) return named.error();
    // A name the player already holds is not a conflict.
    if (!named->empty() && named->front().Text(0) != playerId) {
      return ApiError::Make(ErrorCode::UsernameTaken, "This user name is taken.", "Username");
    }
    if (auto set = db.Run("player.setUsername", {playerId, username}); !set) return set.error();
    auto linked = db.Run("credential.insert", {std::string("email"), key, playerId, hash.value(), m.clock.NowMs()});
    if (!linked) return linked.error();
    // The insert has the last word on who owns the address, whatever the lookup above found.
    if (linked->affected == 0) {
      return ApiError::Make(ErrorCode::AccountAlreadyLinked, "This e-mail address belongs to another player.", "Email");
    }
    return Ok{};
  });
}

Status AccountService::SetDisplayName(const std::string& playerId, const std::string& name) {
  return m.pool.Transact(TxMode::Write, [&](DbConnection& db) -> Status {
    // The text is stored as it was given, and Ok says only that the statement ran.
    auto set = db.Run("player.setDisplayName", {playerId, name});
    if (!set) return set.error();
    return Ok{};
  });
}

Status AccountService::SetAvatarUrl(const std::string& playerId, const std::string& url) {
  return m.pool.Transact(TxMode::Write, [&](DbConnection& db) -> Status {
    auto set = db.Run("player.setAvatar", {playerId, url});
    if (!set) return set.error();
    return Ok{};
  });
}

Result<nlohmann::json> AccountService::AccountInfo(const std::string& playerId) {
  // One read transaction covers both the player row and its credentials.
  return m.pool.Transact(TxMode::Read, [&](DbConnection& db) -> Result<nlohmann::json> {
    auto player = db.Run("player.get", {playerId});
    if (!player) return player.error();
    if (player->empty()) return NotFound();
    const DbRow& row = player->front();
    nlohmann::json info = {{"PlayerId", row.Text(0)},
                           {"Created", TimeText::Format(row.Int(2))},
                           {"TitleInfo",
                            {{"DisplayName", row.IsNull(4) ? nlohmann::json() : nlohmann::json(row.Text(4))},
                             {"AvatarUrl", row.IsNull(5) ? nlohmann::json() : nlohmann::json(row.Text(5))},
                             {"Created", TimeText::Format(row.Int(2))},
                             {"LastLogin", TimeText::Format(row.Int(3))}}}};
    // An unset user name is left out altogether, while an unset display name or avatar is sent as
    // null.
    if (!row.IsNull(6)) info["Username"] = row.Text(6);
    auto credentials = db.Run("credential.forPlayer", {playerId});
    if (!credentials) return credentials.error();
    for (const DbRow& credential : credentials->rows) {
      // In this query column 0 is the kind and column 1 the credential text; in credential.find
      // they are the player id and the password hash.
      const std::string kind = credential.Text(0);
      if (kind == "email") info["PrivateInfo"] = {{"Email", credential.Text(1)}};
      if (kind == "custom") info["CustomIdInfo"] = {{"CustomId", credential.Text(1)}};
      if (kind == "device") info["AndroidDeviceInfo"] = {{"AndroidDeviceId", credential.Text(1)}};
      if (kind == "game_services") info["GameServicesInfo"] = {{"AccountId", credential.Text(1)}};
    }
    return nlohmann::json{{"AccountInfo", info}};
  });
}

}  // namespace server
