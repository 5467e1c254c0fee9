/*
 * Runs local game-services accounts: signing in creates or checks an account and issues a session
 * token plus a server auth code, and the account id found from either one identifies the player
 * later. Secrets, tokens and codes are stored as SHA-256 hashes, so a lookup hashes the presented
 * text first. Session tokens and auth codes share one insert and differ by kind and lifetime.
 * Achievement steps are kept per account in the database, while names and totals come from the
 * title configuration when a reply is built.
 */
#include "Server/Services/GameServicesIdentity.h"

#include <map>

#include "Server/Services/Crypto.h"
#include "Server/TimeText.h"

namespace server {

namespace {
// An unknown account and a wrong secret share this error, so the reply does not reveal which ids
// exist.
ApiError BadCredentials() {
  return ApiError::Make(ErrorCode::InvalidGameServicesCredentials,
                        "The game-services account id or secret is not right.", "AccountSecret");
}
}  // namespace

// Works on the caller's connection, so the token belongs to the same transaction as the caller's
// other writes. The plain token exists only in the returned value; the database receives its hash.
Result<std::string> GameServicesIdentity::IssueToken(DbConnection& db, const std::string& accountId, const char* kind,
                                                     std::int64_t lifetimeMs) const {
  const std::string token = Crypto::NewToken();
  auto stored =
      db.Run("gs.insertToken", {Crypto::Sha256Hex(token), std::string(kind), accountId, m_clock.NowMs() + lifetimeMs});
  if (!stored) return stored.error();
  return token;
}

Result<nlohmann::json> GameServicesIdentity::SignIn(const std::string& accountId, const std::string& secret,
                                                    const std::string& displayName) {
  return m_pool.Transact(TxMode::Write, [&](DbConnection& db) -> Result<nlohmann::json> {
    nlohmann::json reply;
    std::string id = accountId;
    // An empty id asks for a new account, and the secret argument is then ignored. For an existing
    // account it is displayName that goes unused.
    if (id.empty()) {
      id = "GS" + Crypto::NewId();
      const std::string newSecret = Crypto::NewToken();
      auto made = db.Run("gs.insertAccount", {id, Crypto::Sha256Hex(newSecret),
                                              displayName.empty() ? std::string("Player") : displayName, m_clock.NowMs()});
      if (!made) return made.error();
      // This reply is the one chance to learn the secret, because only its hash was stored.
      reply["AccountSecret"] = newSecret;
    } else {
      auto rows = db.Run("gs.findAccount", {id});
      if (!rows) return rows.error();
      if (rows->empty() || rows->front().Text(0) != Crypto::Sha256Hex(secret)) return BadCredentials();
    }
    auto token = IssueToken(db, id, "session", kTokenLifetimeMs);
    if (!token) return token.error();
    auto code = IssueToken(db, id, "auth_code", kCodeLifetimeMs);
    if (!code) return code.error();
    reply["AccountId"] = id;
    reply["Token"] = token.value();
    reply["ServerAuthCode"] = code.value();
    return reply;
  });
}

Result<std::string> GameServicesIdentity::Authenticate(const std::string& token) {
  auto rows = m_pool.Transact(TxMode::Read, [&](DbConnection& db) {
    return db.Run("gs.findToken", {Crypto::Sha256Hex(token), std::string("session")});
  });
  if (!rows) return rows.error();
  // The query returns the expiry in column 1 and the comparison is made here: a token expiring at
  // 5000 is accepted at 4999 and refused at 5000. The kind is part of the lookup, which keeps auth
  // codes from serving as session tokens.
  if (rows->empty() || rows->front().Int(1) <= m_clock.NowMs()) {
    return ApiError::Make(ErrorCode::NotSignedIn, "Sign in to game services first.", "Authorization");
  }
  return rows->front().Text(0);
}

Result<std::string> GameServicesIdentity::NewServerAuthCode(const std::string& accountId) {
  return m_pool.Transact(TxMode::Write, [&](DbConnection& db) { return IssueToken(db, accountId, "auth_code", kCodeLifetimeMs); });
}

// Takes a connection instead of opening a transaction, so that using up the code and the caller's
// own writes belong together. Unknown, used and expired codes all show up as an empty result.
Result<std::string> GameServicesIdentity::ConsumeServerAuthCode(DbConnection& db, const std::string& code) const {
  auto rows = db.Run("gs.consumeCode", {Crypto::Sha256Hex(code), m_clock.NowMs()});
  if (!rows) return rows.error();
  if (rows->empty()) {
    return ApiError::Make(ErrorCode::InvalidServerAuthCode,
                          "The server auth code is unknown, already used or expired.", "ServerAuthCode");
  }
  return rows->front().Text(0);
}

Result<nlohmann::json> GameServicesIdentity::Increment(const std::string& accountId, const std::string& achievementId,
                                                       std::int64_t steps) {
  // The shared pointer must outlive the transaction below, because achievement points into this
  // configuration.
  const std::shared_ptr<const TitleConfig> title = m_title.Get();
  const AchievementDef* achievement = title->Achievement(achievementId);
  // With no achievements defined at all, any id is accepted; achievement then stays null and the
  // reply has no TotalSteps or Unlocked.
  if (achievement == nullptr && !title->achievements().empty()) {
    return ApiError::Make(ErrorCode::AchievementNotFound, "There is no achievement " + achievementId + ".",
                          "AchievementId");
  }
  return m_pool.Transact(TxMode::Write, [&](DbConnection& db) -> Result<nlohmann::json> {
    auto rows = db.Run("gs.addSteps", {accountId, achievementId, steps, m_clock.NowMs()});
    if (!rows) return rows.error();
    std::int64_t current = rows->front().Int(0);
    nlohmann::json reply{{"AchievementId", achievementId}};
    if (achievement != nullptr) {
      // An unlocked achievement takes no more steps.
      if (current > achievement->totalSteps) {
        // The steps are added first and cut back afterwards. With a total of 100, an account at 95
        // that gains 10 reads back 105, is set to 100 and is reported as unlocked.
        auto capped = db.Run("gs.capSteps", {accountId, achievementId, achievement->totalSteps});
        if (!capped) return capped.error();
        current = achievement->totalSteps;
      }
      reply["TotalSteps"] = achievement->totalSteps;
      reply["Unlocked"] = current >= achievement->totalSteps;
    }
    reply["CurrentSteps"] = current;
    return reply;
  });
}

Result<nlohmann::json> GameServicesIdentity::Achievements(const std::string& accountId) {
  const std::shared_ptr<const TitleConfig> title = m_title.Get();
  return m_pool.Transact(TxMode::Read, [&](DbConnection& db) -> Result<nlohmann::json> {
    auto rows = db.Run("gs.achievements", {accountId});
    if (!rows) return rows.error();
    // Keyed by id so that the loop over the defined achievements can pick entries out; what
    // remains is listed last, in id order.
    std::map<std::string, nlohmann::json> held;
    for (const DbRow& row : rows->rows) {
      held[row.Text(0)] = {{"AchievementId", row.Text(0)}, {"CurrentSteps", row.Int(1)},
                           {"LastUpdated", TimeText::Format(row.Int(2))}};
    }
    nlohmann::json list = nlohmann::json::array();
    for (const AchievementDef& achievement : title->achievements()) {
      nlohmann::json entry{{"AchievementId", achievement.achievementId}, {"CurrentSteps", 0}};
      if (const auto found = held.find(achievement.achievementId); found != held.end()) {
        // Replaces the zero-step default with the held entry, which also brings LastUpdated. The
        // erase keeps the moved-from entry out of the final loop, where it would appear a second
        // time.
        entry = std::move(found->second);
        held.erase(found);
      }
      entry["Name"] = achievement.name;
      entry["Description"] = achievement.description;
      entry["TotalSteps"] = achievement.totalSteps;
      // Not stored but worked out on each listing, so it follows the totals of the current
      // configuration.
      entry["Unlocked"] = entry["CurrentSteps"].get<std::int64_t>() >= achievement.totalSteps;
      list.push_back(std::move(entry));
    }
    for (auto& [id, entry] : held) list.push_back(std::move(entry));
    return nlohmann::json{{"Achievements", list}};
  });
}

}  // namespace server
