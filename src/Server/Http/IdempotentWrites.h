#pragma once
// Answers a write sent again with the same idempotency key (the Idempotency-Key header) with the
// answer the first one got, instead of changing anything a second time. The first answer is kept
// in the database in the same transaction as the changes it answers for, per player, for a day:
// a client whose answer was lost (a cut connection, a server killed after its commit) sends the
// request again with the same key and gets the answer it missed. The same key with another
// request is refused (4091). An answer of a server failure (5xx) is not kept: its changes are
// undone and the repeat runs afresh; nor is a "too many, try later" (429).
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Server/Clock.h"
#include "Server/Http/Caller.h"
#include "Server/Http/HttpRequest.h"
#include "Server/Http/HttpResponse.h"
#include "Server/Result.h"
#include "Server/Storage/DbPool.h"

namespace server {

class IdempotentWrites {
 public:
  static constexpr std::int64_t kRetentionMs = 24 * 60 * 60 * 1000;
  static constexpr std::size_t kMaxKeyCharacters = 128;
  static constexpr const char* kReplayedHeader = "Idempotent-Replayed";

  IdempotentWrites(DbPool& pool, const Clock& clock) : m_pool(pool), m_clock(clock) {}

  // Letters, digits and visible ASCII punctuation, 1 to kMaxKeyCharacters of them.
  static bool ValidKey(const std::string& key);
  // Runs `handle` (which reaches the database through the pool) once for this caller's key.
  HttpResponse Run(const Caller& caller, const HttpRequest& request, const std::function<HttpResponse()>& handle);

 private:
  struct Kept {
    std::string requestHash;
    int status = 200;
    std::string body;
  };
  static std::string Fingerprint(const HttpRequest& request);
  Result<std::optional<Kept>> Find(DbConnection& db, const std::string& playerId, const std::string& key) const;
  Status Keep(DbConnection& db, const std::string& playerId, const std::string& key, const Kept& answer);
  static HttpResponse Replay(const Kept& kept);

  DbPool& m_pool;
  const Clock& m_clock;
  std::atomic<std::uint64_t> m_keptCount{0};
};

}  // namespace server
