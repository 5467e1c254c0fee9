#include "Server/Http/TrustedProxies.h"

#include <boost/asio/ip/address.hpp>

#include <charconv>

namespace server {

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.push_back(Trim(text.substr(0, at)));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// One node of a Forwarded element's for= ("192.0.2.60", "\"[2001:db8::1]:4711\"", "unknown"),
// or of X-Forwarded-For; what is left is the bare address, or something that is not one.
std::string_view NodeAddress(std::string_view node) {
  if (node.size() >= 2 && node.front() == '"' && node.back() == '"') node = node.substr(1, node.size() - 2);
  if (!node.empty() && node.front() == '[') {
    const std::size_t close = node.find(']');
    return close == std::string_view::npos ? std::string_view{} : node.substr(1, close - 1);
  }
  // "192.0.2.60:4711": one colon is an IPv4 address with a port; more make an IPv6 address.
  const std::size_t colon = node.find(':');
  if (colon != std::string_view::npos && node.find(':', colon + 1) == std::string_view::npos) {
    return node.substr(0, colon);
  }
  return node;
}

// The for= of each element of a Forwarded header, in order.
std::vector<std::string_view> ForwardedHops(std::string_view header) {
  std::vector<std::string_view> hops;
  for (std::string_view element : Split(header, ',')) {
    std::string_view found;
    for (std::string_view pair : Split(element, ';')) {
      const std::size_t equals = pair.find('=');
      if (equals == std::string_view::npos) continue;
      const std::string_view name = Trim(pair.substr(0, equals));
      if (name.size() == 3 && (name[0] | 0x20) == 'f' && (name[1] | 0x20) == 'o' && (name[2] | 0x20) == 'r') {
        found = Trim(pair.substr(equals + 1));
      }
    }
    hops.push_back(found);
  }
  return hops;
}

}  // namespace

std::optional<std::array<std::uint8_t, 16>> TrustedProxies::Bytes(std::string_view address) {
  boost::system::error_code error;
  const auto ip = boost::asio::ip::make_address(std::string(address), error);
  if (error) return std::nullopt;
  if (ip.is_v6()) return ip.to_v6().to_bytes();
  return boost::asio::ip::make_address_v6(boost::asio::ip::v4_mapped, ip.to_v4()).to_bytes();
}

Result<TrustedProxies> TrustedProxies::Parse(const std::vector<std::string>& networks) {
  TrustedProxies trusted;
  for (const std::string& text : networks) {
    if (text.empty()) continue;
    const std::size_t slash = text.find('/');
    const auto bytes = Bytes(text.substr(0, slash));
    const bool v4 = text.find(':') == std::string::npos;
    unsigned bits = v4 ? 32 : 128;
    bool ok = bytes.has_value();
    if (ok && slash != std::string::npos) {
      const std::string_view digits = std::string_view(text).substr(slash + 1);
      const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), bits);
      ok = !digits.empty() && parsed.ec == std::errc{} && parsed.ptr == digits.data() + digits.size() &&
           bits <= (v4 ? 32u : 128u);
    }
    if (!ok) {
      return ApiError::Make(ErrorCode::InvalidArguments,
                            "--trusted-proxy wants networks such as 10.0.0.0/8 or 2001:db8::/32, not '" + text + "'.",
                            "trusted-proxy");
    }
    trusted.m_networks.push_back(Network{*bytes, v4 ? bits + 96 : bits});
  }
  return trusted;
}

bool TrustedProxies::Trusts(const std::array<std::uint8_t, 16>& address) const {
  for (const Network& network : m_networks) {
    unsigned left = network.prefixBits;
    bool inside = true;
    for (std::size_t i = 0; i < 16 && left > 0 && inside; ++i) {
      const unsigned take = left >= 8 ? 8 : left;
      const std::uint8_t mask = static_cast<std::uint8_t>(0xff00u >> take);
      inside = (address[i] & mask) == (network.bytes[i] & mask);
      left -= take;
    }
    if (inside) return true;
  }
  return false;
}

bool TrustedProxies::Trusts(std::string_view address) const {
  const auto bytes = Bytes(address);
  return bytes && Trusts(*bytes);
}

std::string TrustedProxies::ClientAddress(const std::string& peer, std::string_view forwarded,
                                          std::string_view forwardedFor) const {
  if (m_networks.empty() || !Trusts(peer)) return peer;
  // Forwarded is the standard form and wins when a proxy sent both.
  const std::vector<std::string_view> hops =
      !Trim(forwarded).empty() ? ForwardedHops(forwarded) : Split(forwardedFor, ',');
  std::string client = peer;
  for (auto hop = hops.rbegin(); hop != hops.rend(); ++hop) {
    const std::string_view address = NodeAddress(*hop);
    const auto bytes = Bytes(address);
    // A hop a trusted proxy could not name ("unknown", garbage): the nearest known one stands in.
    if (!bytes) return client;
    const auto ip = boost::asio::ip::make_address_v6(*bytes);
    client = ip.is_v4_mapped() ? boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, ip).to_string()
                               : ip.to_string();
    if (!Trusts(*bytes)) return client;
  }
  return client;
}

}  // namespace server
