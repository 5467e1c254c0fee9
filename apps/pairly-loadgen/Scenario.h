#pragma once
// What a simulated player asks for, and in which order. The play route (the default) plays the
// game's own round: the title's clock, catalog, store and data, the wallet, the saved player
// data read and written, a match's gold grant by a server function and a purchase it pays for;
// a player's grants keep to the title's limit a minute (GrantBudget), and a round past it is
// played without the grant and the purchase. The mixed route is the same round with a grant in
// every round: a flood of grants that needs a title copy with the limit lifted. The other routes
// isolate one part for comparison: only the reads, only server functions (a flood too), or the
// health route (the ceiling of the HTTP path).
#include <boost/beast/http.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace loadgen {

enum class RequestKind {
  SignIn,
  ServerTime,
  Catalog,
  Store,
  TitleData,
  Inventory,
  DataGet,
  DataUpdate,
  Function,
  Purchase,
  Health,
};
constexpr std::size_t kRequestKinds = 11;
std::string_view KindName(RequestKind kind);

enum class LoadRoute { Mixed, Reads, Functions, Health, Play };
std::optional<LoadRoute> ParseRoute(std::string_view name);
std::string_view RouteName(LoadRoute route);

using HttpRequest = boost::beast::http::request<boost::beast::http::string_body>;

class Scenario {
 public:
  Scenario(LoadRoute route, std::string host);

  bool NeedsSignIn() const { return m_route != LoadRoute::Health; }
  // Whether a player's grants keep to the title's limit (see GrantBudget).
  bool PacesGrants() const { return m_route == LoadRoute::Play; }
  // The request kind of a player's step-th request after signing in.
  RequestKind KindAt(std::uint64_t step) const { return m_round[step % m_round.size()]; }
  // `deviceId` is the player's own; `ticket` empty before signing in; `step` makes each save differ.
  HttpRequest Build(RequestKind kind, const std::string& deviceId, const std::string& ticket,
                    std::uint64_t step) const;

 private:
  static std::string Body(RequestKind kind, const std::string& deviceId, std::uint64_t step);

  LoadRoute m_route;
  std::string m_host;
  std::vector<RequestKind> m_round;
};

}  // namespace loadgen
