/*
 * Keeps the peer's id when it passes Plain, and otherwise joins a random prefix, made once per
 * process, to a rising counter.
 */
#include "Server/Http/RequestId.h"

#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdio>

#include "Server/Services/Crypto.h"

namespace server {

namespace {

bool Plain(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  for (const char c : id) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
  }
  return true;
}

}  // namespace

std::string RequestId::FromPeerOrNew(std::string_view fromPeer) {
  if (Plain(fromPeer)) return std::string(fromPeer);
  static const std::string process = Crypto::RandomHex(4);
  // Atomic, so threads that ask at once get different numbers. The first is 1, written in
  // hexadecimal after the prefix and a dash.
  static std::atomic<std::uint64_t> next{0};
  char counter[24];
  std::snprintf(counter, sizeof counter, "%llx", static_cast<unsigned long long>(++next));
  return process + '-' + counter;
}

}  // namespace server
