#pragma once
// Tickets already checked, so that a signed-in player's requests do not each read the sessions
// table. Keyed by the ticket's hash, as stored; an entry is used only until the ticket's own
// expiry. Tickets are never withdrawn before they expire (there is no sign-out), so a cached
// ticket is exactly as valid as the stored one; a sign-out would have to drop its entry here.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "Server/Http/Caller.h"

namespace server {

class SessionCache {
 public:
  static constexpr std::size_t kCapacity = 20'000;

  std::optional<Caller> Find(const std::string& ticketHash, std::int64_t nowMs);
  void Put(const std::string& ticketHash, const Caller& caller, std::int64_t expiresAtMs, std::int64_t nowMs);
  std::size_t size() const;

 private:
  struct Entry {
    Caller caller;
    std::int64_t expiresAtMs;
  };
  void DropExpired(std::int64_t nowMs);

  mutable std::mutex m_mutex;
  std::unordered_map<std::string, Entry> m_entries;
};

}  // namespace server
