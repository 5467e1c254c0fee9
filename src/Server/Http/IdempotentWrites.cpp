#include "Server/Http/IdempotentWrites.h"

#include <nlohmann/json.hpp>

#include "Server/Http/Router.h"
#include "Server/Services/Crypto.h"

namespace server {

namespace {
// Keys past their retention are removed once every this many kept answers.
constexpr std::uint64_t kPurgeEvery = 1000;
}  // namespace

bool IdempotentWrites::ValidKey(const std::string& key) {
  if (key.empty() || key.size() > kMaxKeyCharacters) return false;
  for (const char c : key) {
    // Lets '!' to '~' through. Bytes above ASCII fail whether char is signed (negative, so below
    // the space) or unsigned (above '~').
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

std::string IdempotentWrites::Fingerprint(const HttpRequest& request) {
  // The separators keep the parts apart, so method, path and body cannot run into one another.
  return Crypto::Sha256Hex(request.method + ' ' + request.path + '\n' + request.body);
}

Result<std::optional<IdempotentWrites::Kept>> IdempotentWrites::Find(DbConnection& db, const std::string& playerId,
                                                                     const std::string& key) const {
  auto rows = db.Run("idempotency.find", {playerId, key, m_clock.NowMs() - kRetentionMs});
  if (!rows) return rows.error();
  if (rows->empty()) return std::optional<Kept>();
  const DbRow& row = rows->front();
  return std::optional<Kept>(Kept{row.Text(0), static_cast<int>(row.Int(1)), row.Text(2)});
}

Status IdempotentWrites::Keep(DbConnection& db, const std::string& playerId, const std::string& key,
                              const Kept& answer) {
  const std::int64_t now = m_clock.NowMs();
  auto kept = db.Run("idempotency.keep", {playerId, key, answer.requestHash, std::int64_t{answer.status}, answer.body,
                                          now, now - kRetentionMs});
  if (!kept) return kept.error();
  // No row written means the key is already taken; the Conflict undoes this run's changes and
  // sends Run round again.
  if (kept->affected == 0) return ApiError::Make(ErrorCode::Conflict, "The change conflicts with data already stored.");
  // Counted per process, so the purge falls on the 1000th, 2000th and so on. A failed purge fails
  // this transaction too.
  if (++m_keptCount % kPurgeEvery == 0) {
    if (auto purged = db.Run("idempotency.purge", {now - kRetentionMs}); !purged) return purged.error();
  }
  return Ok{};
}

HttpResponse IdempotentWrites::Replay(const Kept& kept) {
  HttpResponse response;
  response.status = kept.status;
  response.body = kept.body;
  response.headers.emplace_back(kReplayedHeader, "true");
  if (kept.status >= 400) {
    // Parsed without exceptions: a body that is not JSON gives a discarded value, is_object is
    // false and errorCode stays 0.
    const auto body = nlohmann::json::parse(kept.body, nullptr, false);
    if (body.is_object() && body.contains("code") && body["code"].is_number_integer()) response.errorCode = body["code"];
  }
  return response;
}

HttpResponse IdempotentWrites::Run(const Caller& caller, const HttpRequest& request,
                                   const std::function<HttpResponse()>& handle) {
  const std::string& key = request.idempotencyKey;
  const std::string fingerprint = Fingerprint(request);
  std::optional<HttpResponse> unkept;  // a server failure's answer: given, never kept
  // Twice at most: a twin request with the same key that commits first makes this one's Keep
  // conflict, and the second run then finds its answer.
  for (int run = 0; run < 2; ++run) {
    // With the caller's other writes: a keyed grant to a busy wallet shares its commit too.
    Result<HttpResponse> answer = m_pool.TransactFor(caller.playerId, [&](DbConnection& db) -> Result<HttpResponse> {
      unkept.reset();
      auto earlier = Find(db, caller.playerId, key);
      if (!earlier) return earlier.error();
      if (earlier.value()) {
        if (earlier.value()->requestHash != fingerprint) {
          return ApiError::Make(ErrorCode::IdempotencyKeyReused,
                                "This Idempotency-Key was already used for another request; send a new key with a "
                                "new request.",
                                "Idempotency-Key");
        }
        return Replay(*earlier.value());
      }
      HttpResponse response;
      {
        DbPool::Joined joined(m_pool, db);
        response = handle();
        if (joined.lost()) return *joined.lost();  // undone; retried as a whole when worth it
      }
      // "Too many, later" is no answer to keep: the changes stand (a refusal kept for the audit),
      // and a repeat is tried again.
      if (response.status == 429) return response;
      if (response.status >= 500) {
        unkept = response;
        return ApiError::Make(ErrorCode::InternalError, "The request could not be completed.");
      }
      if (Status kept = Keep(db, caller.playerId, key, {fingerprint, response.status, response.body}); !kept) {
        return kept.error();
      }
      return response;
    });
    if (answer) return std::move(answer.value());
    if (unkept) return *unkept;
    if (answer.error().code == ErrorCode::Conflict && run == 0) continue;
    return Router::ErrorResponse(answer.error());
  }
  return Router::ErrorResponse(ApiError::Make(ErrorCode::InternalError, "The request could not be completed."));
}

}  // namespace server
