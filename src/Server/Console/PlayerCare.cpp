#include "Server/Console/PlayerCare.h"

#include <algorithm>
#include <set>

#include "Server/Admin/AdminHistory.h"
#include "Server/TimeText.h"

namespace server {

namespace {

constexpr std::int64_t kListedRows = 50;
// A data value is shown up to this many bytes; the page says how large the whole is.
constexpr std::size_t kShownValueBytes = 4096;

nlohmann::json TextOrNull(const DbRow& row, std::size_t column) {
  if (row.IsNull(column)) return nullptr;
  return row.Text(column);
}

std::string Time(std::int64_t ms) { return TimeText::Format(ms); }

ApiError NoSuchPlayer(const std::string& playerId) {
  return ApiError::Make(ErrorCode::AccountNotFound, "There is no player " + playerId + ".", "playerId");
}

// A LIKE pattern that finds `text` anywhere, its own % _ and \ taken literally.
std::string ContainsPattern(const std::string& text) {
  std::string pattern = "%";
  for (const char letter : text) {
    if (letter == '%' || letter == '_' || letter == '\\') pattern += '\\';
    pattern += static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  }
  return pattern + "%";
}

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// A value cut at a character's start, so the page is never handed half a UTF-8 sequence.
std::string Shortened(const std::string& value) {
  if (value.size() <= kShownValueBytes) return value;
  std::size_t end = kShownValueBytes;
  while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80) --end;
  return value.substr(0, end);
}

nlohmann::json PlayerRow(const DbRow& row, const std::string& matchedBy) {
  return {{"playerId", row.Text(0)},
          {"displayName", TextOrNull(row, 1)},
          {"createdAt", Time(row.Int(2))},
          {"lastSignIn", Time(row.Int(3))},
          {"matchedBy", matchedBy}};
}

std::string ConsoleSource(const Operator& who) { return "console:" + who.name; }

}  // namespace

Result<nlohmann::json> PlayerCare::Search(const std::string& text, const std::string& by, std::int64_t limit,
                                          std::int64_t offset) {
  static const std::set<std::string> kWays = {"any", "id", "name", "email", "device", "custom"};
  if (!kWays.contains(by)) {
    return ApiError::Make(ErrorCode::InvalidArguments, "Search by any, id, name, email, device or custom.", "by");
  }
  if (text.empty()) return ApiError::Make(ErrorCode::InvalidArguments, "Say what to search for.", "q");
  return m.pool.Transact(TxMode::Read, [&](DbConnection& db) -> Result<nlohmann::json> {
    nlohmann::json players = nlohmann::json::array();
    std::set<std::string> seen;
    const auto add = [&](const DbRow& row, const std::string& matchedBy) {
      if (seen.insert(row.Text(0)).second) players.push_back(PlayerRow(row, matchedBy));
    };
    bool more = false;
    if (offset == 0 && (by == "any" || by == "id")) {
      for (const std::string& id : {text, Upper(text)}) {
        auto rows = db.Run("console.playerById", {id});
        if (!rows) return rows.error();
        for (const DbRow& row : rows->rows) add(row, "player id");
      }
    }
    if (offset == 0 && by != "id" && by != "name") {
      // E-mail addresses are kept lower-cased; device and custom ids as the game sent them.
      const std::string email = AccountService::NormalizeEmail(text);
      for (const std::string& credential : {text, email}) {
        auto rows = db.Run("console.playersByCredential", {credential, limit});
        if (!rows) return rows.error();
        for (const DbRow& row : rows->rows) {
          const std::string kind = row.Text(4);
          const bool wanted = by == "any" || by == kind;
          if (wanted) add(row, kind == "email" ? "e-mail" : kind == "device" ? "device id" : "custom id");
        }
      }
    }
    if (by == "any" || by == "name") {
      auto rows = db.Run("console.playersByName", {ContainsPattern(text), limit + 1, offset});
      if (!rows) return rows.error();
      more = static_cast<std::int64_t>(rows->rows.size()) > limit;
      for (std::size_t i = 0; i < rows->rows.size() && static_cast<std::int64_t>(i) < limit; ++i) {
        add(rows->rows[i], "display name");
      }
    }
    return nlohmann::json{{"players", players}, {"more", more}, {"offset", offset}, {"limit", limit}};
  });
}

Result<nlohmann::json> PlayerCare::Ledger(const std::string& playerId, const LedgerFilter& filter) {
  return m.pool.Transact(TxMode::Read, [&](DbConnection& db) -> Result<nlohmann::json> {
    std::string sourcePrefix = filter.source;
    for (const char special : {'\\', '%', '_'}) {
      for (std::size_t at = sourcePrefix.find(special); at != std::string::npos; at = sourcePrefix.find(special, at + 2)) {
        sourcePrefix.insert(at, 1, '\\');
      }
    }
    auto rows = db.Run("console.ledgerPage", {playerId, filter.beforeId, filter.code, filter.source,
                                              sourcePrefix + ":%", filter.limit + 1});
    if (!rows) return rows.error();
    nlohmann::json entries = nlohmann::json::array();
    std::int64_t next = 0;
    for (std::size_t i = 0; i < rows->rows.size(); ++i) {
      const DbRow& row = rows->rows[i];
      if (static_cast<std::int64_t>(i) == filter.limit) break;
      entries.push_back({{"id", row.Int(0)},
                         {"code", row.Text(1)},
                         {"delta", row.Int(2)},
                         {"balanceAfter", row.Int(3)},
                         {"source", row.Text(4)},
                         {"reason", row.Text(5)},
                         {"at", Time(row.Int(6))}});
      next = row.Int(0);
    }
    const bool more = static_cast<std::int64_t>(rows->rows.size()) > filter.limit;
    return nlohmann::json{{"rows", entries}, {"nextBefore", more ? nlohmann::json(next) : nlohmann::json(nullptr)}};
  });
}

Status PlayerCare::AddDisplayNames(nlohmann::json& entries) {
  return m.pool.Transact(TxMode::Read, [&](DbConnection& db) -> Status {
    for (auto& entry : entries) {
      auto rows = db.Run("console.displayNames", {entry["playerId"].get<std::string>()});
      if (!rows) return rows.error();
      entry["displayName"] = rows->empty() ? nlohmann::json(nullptr) : TextOrNull(rows->front(), 0);
    }
    return Ok{};
  });
}

Result<nlohmann::json> PlayerCare::Player(const std::string& playerId) {
  const auto title = m.title.Get();
  auto page = m.pool.Transact(TxMode::Read, [&](DbConnection& db) -> Result<nlohmann::json> {
    auto player = db.Run("player.get", {playerId});
    if (!player) return player.error();
    if (player->empty()) return NoSuchPlayer(playerId);
    const DbRow& p = player->front();
    nlohmann::json page = {{"player",
                            {{"playerId", p.Text(0)},
                             {"entityId", p.Text(1)},
                             {"createdAt", Time(p.Int(2))},
                             {"lastSignIn", Time(p.Int(3))},
                             {"displayName", TextOrNull(p, 4)},
                             {"username", TextOrNull(p, 6)}}}};

    auto balances = m.wallet.Balances(db, *title, playerId);
    if (!balances) return balances.error();
    page["balances"] = nlohmann::json::array();
    for (const Balance& balance : balances.value()) {
      page["balances"].push_back({{"code", balance.code}, {"amount", balance.amount}});
    }
    page["currencies"] = nlohmann::json::array();
    for (const Balance& balance : balances.value()) page["currencies"].push_back(balance.code);

    auto items = db.Run("inventory.forPlayer", {playerId});
    if (!items) return items.error();
    page["inventory"] = nlohmann::json::array();
    for (const DbRow& row : items->rows) {
      page["inventory"].push_back({{"instanceId", row.Text(0)},
                                   {"itemId", row.Text(1)},
                                   {"itemClass", row.Text(2)},
                                   {"remainingUses", row.IsNull(4) ? nlohmann::json(nullptr) : nlohmann::json(row.Int(4))},
                                   {"price", std::to_string(row.Int(5)) + " " + row.Text(6)},
                                   {"acquiredAt", Time(row.Int(7))}});
    }

    auto data = db.Run("userdata.forPlayer", {playerId});
    if (!data) return data.error();
    page["data"] = nlohmann::json::array();
    for (const DbRow& row : data->rows) {
      const std::string value = row.Text(1);
      page["data"].push_back({{"key", row.Text(0)},
                              {"value", Shortened(value)},
                              {"bytes", value.size()},
                              {"updatedAt", Time(row.Int(2))}});
    }

    auto credentials = db.Run("credential.forPlayer", {playerId});
    if (!credentials) return credentials.error();
    page["credentials"] = nlohmann::json::array();
    std::string email;
    for (const DbRow& row : credentials->rows) {
      page["credentials"].push_back({{"kind", row.Text(0)}, {"credential", row.Text(1)}});
      if (row.Text(0) == "email") email = row.Text(1);
    }

    auto signIns = db.Run("signIn.forPlayer", {playerId, kListedRows});
    if (!signIns) return signIns.error();
    page["signIns"] = nlohmann::json::array();
    for (const DbRow& row : signIns->rows) {
      page["signIns"].push_back(
          {{"kind", row.Text(0)}, {"address", row.Text(1)}, {"outcome", row.Text(2)}, {"at", Time(row.Int(3))}});
    }
    page["signInLock"] = nullptr;
    if (!email.empty()) {
      const std::int64_t waitMs = m.accounts.EmailSignInWaitMs(email);
      page["signInLock"] = {{"email", email}, {"locked", waitMs > 0}, {"waitSeconds", (waitMs + 999) / 1000}};
    }

    auto refusals = db.Run("console.refusalsForPlayer", {playerId, kListedRows});
    if (!refusals) return refusals.error();
    page["refusals"] = nlohmann::json::array();
    for (const DbRow& row : refusals->rows) {
      page["refusals"].push_back({{"function", row.Text(0)},
                                  {"code", row.Text(1)},
                                  {"amount", row.Int(2)},
                                  {"error", row.Text(3)},
                                  {"at", Time(row.Int(4))}});
    }

    auto trail = db.Run("console.historyForPlayer", {playerId, kListedRows});
    if (!trail) return trail.error();
    page["trail"] = nlohmann::json::array();
    for (const DbRow& row : trail->rows) {
      page["trail"].push_back({{"at", Time(row.Int(0))},
                               {"operator", row.Text(1)},
                               {"command", row.Text(2)},
                               {"details", row.Text(3)},
                               {"reason", TextOrNull(row, 4)}});
    }

    auto sources = db.Run("console.ledgerSources", {playerId});
    if (!sources) return sources.error();
    std::set<std::string> kinds;
    for (const DbRow& row : sources->rows) {
      // "function:giftGold" and "console:alice" are offered as themselves and by their kind.
      const std::string source = row.Text(0);
      kinds.insert(source);
      if (const std::size_t colon = source.find(':'); colon != std::string::npos) kinds.insert(source.substr(0, colon));
    }
    page["sources"] = kinds;
    return page;
  });
  if (!page) return page;
  auto ledger = Ledger(playerId, LedgerFilter{});
  if (!ledger) return ledger.error();
  page.value()["ledger"] = std::move(ledger.value());
  return page;
}

Result<nlohmann::json> PlayerCare::ChangeBalance(const Operator& who, const std::string& playerId,
                                                 const std::string& code, std::int64_t delta,
                                                 const std::string& reason) {
  if (delta == 0) return ApiError::Make(ErrorCode::InvalidAmount, "The amount must not be zero.", "amount");
  const auto title = m.title.Get();
  auto after = m.pool.Transact(TxMode::Write, [&](DbConnection& db) -> Result<std::int64_t> {
    auto player = db.Run("player.get", {playerId});
    if (!player) return player.error();
    if (player->empty()) return NoSuchPlayer(playerId);
    auto changed = m.wallet.Change(db, *title, {playerId, code, delta, ConsoleSource(who), reason});
    if (!changed) return changed;
    const std::string what = code + " " + (delta > 0 ? "+" : "") + std::to_string(delta) + " -> " +
                             std::to_string(changed.value()) + " (console)";
    const TrailEntry entry{who.name, delta > 0 ? "grant" : "charge", what, playerId, reason};
    if (Status noted = AdminHistory::Record(db, m.clock, entry); !noted) return noted.error();
    return changed;
  });
  if (!after) return after.error();
  return nlohmann::json{{"playerId", playerId}, {"code", code}, {"balance", after.value()}};
}

Result<nlohmann::json> PlayerCare::RevokeItem(const Operator& who, const std::string& playerId,
                                              const std::string& instanceId, const std::string& reason) {
  Status revoked = m.pool.Transact(TxMode::Write, [&](DbConnection& db) -> Status {
    auto player = db.Run("player.lock", {playerId});
    if (!player) return player.error();
    if (player->empty()) return NoSuchPlayer(playerId);
    auto item = db.Run("inventory.find", {playerId, instanceId});
    if (!item) return item.error();
    if (item->empty()) {
      return ApiError::Make(ErrorCode::ItemNotFound, "The player has no item instance " + instanceId + ".",
                            "instanceId");
    }
    const DbRow& row = item->front();
    const std::string itemId = row.Text(1);
    const DbValue usesDelta = row.IsNull(4) ? DbValue(std::monostate{}) : DbValue(-row.Int(4));
    if (auto deleted = db.Run("inventory.delete", {playerId, instanceId}); !deleted) return deleted.error();
    auto logged = db.Run("itemledger.insert", {playerId, instanceId, itemId, usesDelta, ConsoleSource(who),
                                               m.clock.NowMs()});
    if (!logged) return logged.error();
    return AdminHistory::Record(db, m.clock,
                                TrailEntry{who.name, "revoke item", itemId + " (instance " + instanceId + ")", playerId,
                                           reason});
  });
  if (!revoked) return revoked.error();
  return nlohmann::json{{"playerId", playerId}, {"instanceId", instanceId}, {"revoked", true}};
}

Result<nlohmann::json> PlayerCare::UnlockSignIn(const Operator& who, const std::string& playerId,
                                                const std::string& reason) {
  // The lock-out is the serving process's own count of wrong passwords (see PasswordGuard); the
  // trail row is written first, so a lifted lock is never missing from it.
  std::string email;
  Status noted = m.pool.Transact(TxMode::Write, [&](DbConnection& db) -> Status {
    auto player = db.Run("player.get", {playerId});
    if (!player) return player.error();
    if (player->empty()) return NoSuchPlayer(playerId);
    auto found = db.Run("credential.ofPlayer", {playerId, std::string("email")});
    if (!found) return found.error();
    if (found->empty()) {
      return ApiError::Make(ErrorCode::InvalidArguments, "The player has no e-mail sign-in to unlock.", "playerId");
    }
    email = found->front().Text(0);
    const std::int64_t waitMs = m.accounts.EmailSignInWaitMs(email);
    const std::string what = "e-mail sign-in " + email + (waitMs > 0 ? " (was locked for another " +
                                                                           std::to_string((waitMs + 999) / 1000) + " s)"
                                                                     : " (was not locked)");
    return AdminHistory::Record(db, m.clock, TrailEntry{who.name, "unlock sign-in", what, playerId, reason});
  });
  if (!noted) return noted.error();
  m.accounts.UnlockEmailSignIn(email);
  return nlohmann::json{{"playerId", playerId}, {"unlocked", true}};
}

}  // namespace server
