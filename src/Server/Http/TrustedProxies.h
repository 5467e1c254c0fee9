#pragma once
// Which peers may say who their client is. Behind a load balancer every connection comes from the
// balancer, so the client's address is in the Forwarded or X-Forwarded-For header it adds; but
// anyone can send those headers, so they are believed only from the networks the operator names
// (--trusted-proxy), and then only as far as the hops are trusted: walking the header from the
// right, the first address that is not a trusted proxy is the client.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Server/Result.h"

namespace server {

class TrustedProxies {
 public:
  TrustedProxies() = default;
  // "10.0.0.0/8", "192.0.2.7" (one address), "2001:db8::/32"; an error names the bad one.
  static Result<TrustedProxies> Parse(const std::vector<std::string>& networks);

  bool empty() const { return m_networks.empty(); }
  bool Trusts(std::string_view address) const;
  // The client's address for a request from `peer` with these header values (empty when absent).
  std::string ClientAddress(const std::string& peer, std::string_view forwarded, std::string_view forwardedFor) const;

 private:
  struct Network {
    std::array<std::uint8_t, 16> bytes{};  // IPv4 as IPv4-mapped IPv6
    unsigned prefixBits = 0;               // of the 128
  };
  static std::optional<std::array<std::uint8_t, 16>> Bytes(std::string_view address);
  bool Trusts(const std::array<std::uint8_t, 16>& address) const;

  std::vector<Network> m_networks;
};

}  // namespace server
