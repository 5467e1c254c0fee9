#include "Server/Console/PlayerRoutes.h"

#include <charconv>

#include "Server/Http/JsonArgs.h"
#include "Server/TimeText.h"
#include "Server/Utf8Text.h"

namespace server {

namespace {

// A whole number from the query in [min, max]; `fallback` when absent; an error names the field.
Result<std::int64_t> QueryNumber(const ConsoleRequest& request, const std::string& name, std::int64_t fallback,
                                 std::int64_t min, std::int64_t max) {
  const std::string text = request.Query(name);
  if (text.empty()) return fallback;
  std::int64_t value = 0;
  const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (problem != std::errc{} || end != text.data() + text.size() || value < min || value > max) {
    return ApiError::Make(ErrorCode::InvalidArguments,
                          name + " is a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ".",
                          name);
  }
  return value;
}

// A query text with no control characters, at most `maxLength` characters.
Result<std::string> QueryText(const ConsoleRequest& request, const std::string& name, std::size_t maxLength) {
  std::string text = request.Query(name);
  const auto length = Utf8Text::CodePoints(text);
  if (!length || *length > maxLength || Utf8Text::HasControlCharacters(text)) {
    return ApiError::Make(ErrorCode::InvalidArguments,
                          name + " has at most " + std::to_string(maxLength) + " characters and no control characters.",
                          name);
  }
  return text;
}

// Every change says why: the reason goes into the trail (and the ledger row) as the operator wrote it.
std::optional<std::string> Reason(JsonArgs& args) {
  auto reason = args.Name("reason", Need::Required, PlayerCare::kMaxReasonCharacters);
  if (reason && reason->find_first_not_of(" \t") == std::string::npos) {
    args.Problem("reason", "Give the reason for the change.");
  }
  return reason;
}

}  // namespace

void ConsolePlayerRoutes::Register(ConsoleRouter& console) {
  const auto bind = [this](auto method) {
    return [this, method](const ConsoleRequest& request) { return (this->*method)(request); };
  };
  console.Get("/players/search", OperatorRole::Viewer, bind(&ConsolePlayerRoutes::Search));
  console.Get("/players/get", OperatorRole::Viewer, bind(&ConsolePlayerRoutes::Player));
  console.Get("/players/ledger", OperatorRole::Viewer, bind(&ConsolePlayerRoutes::Ledger));
  console.Post("/players/grant", OperatorRole::Support,
               [this](const ConsoleRequest& request) { return ChangeBalance(request, +1); });
  console.Post("/players/charge", OperatorRole::Support,
               [this](const ConsoleRequest& request) { return ChangeBalance(request, -1); });
  console.Post("/players/revoke-item", OperatorRole::Support, bind(&ConsolePlayerRoutes::Revoke));
  console.Post("/players/unlock-sign-in", OperatorRole::Support, bind(&ConsolePlayerRoutes::Unlock));
  console.Get("/audit", OperatorRole::Viewer, bind(&ConsolePlayerRoutes::Audit));
}

Result<nlohmann::json> ConsolePlayerRoutes::Search(const ConsoleRequest& request) {
  auto text = QueryText(request, "q", 254);
  if (!text) return text.error();
  auto offset = QueryNumber(request, "offset", 0, 0, 1'000'000);
  if (!offset) return offset.error();
  auto limit = QueryNumber(request, "limit", 25, 1, 100);
  if (!limit) return limit.error();
  return m_players.Search(text.value(), request.Query("by", "any"), limit.value(), offset.value());
}

Result<nlohmann::json> ConsolePlayerRoutes::Player(const ConsoleRequest& request) {
  auto id = QueryText(request, "id", 64);
  if (!id) return id.error();
  return m_players.Player(id.value());
}

Result<nlohmann::json> ConsolePlayerRoutes::Ledger(const ConsoleRequest& request) {
  auto id = QueryText(request, "id", 64);
  if (!id) return id.error();
  LedgerFilter filter;
  auto code = QueryText(request, "code", 16);
  if (!code) return code.error();
  auto source = QueryText(request, "source", 200);
  if (!source) return source.error();
  auto before = QueryNumber(request, "before", 0, 0, INT64_MAX);
  if (!before) return before.error();
  auto limit = QueryNumber(request, "limit", 50, 1, 200);
  if (!limit) return limit.error();
  filter.code = code.value();
  filter.source = source.value();
  filter.beforeId = before.value();
  filter.limit = limit.value();
  return m_players.Ledger(id.value(), filter);
}

Result<nlohmann::json> ConsolePlayerRoutes::ChangeBalance(const ConsoleRequest& request, int sign) {
  JsonArgs args(request.body);
  const auto playerId = args.Name("playerId", Need::Required, 64);
  const auto code = args.Name("code", Need::Required, 16);
  const auto amount = args.Integer("amount", Need::Required, 1, WalletService::kMaxBalance);
  const auto reason = Reason(args);
  if (!args.ok()) return args.error();
  return m_players.ChangeBalance(request.who(), *playerId, *code, sign * *amount, *reason);
}

Result<nlohmann::json> ConsolePlayerRoutes::Revoke(const ConsoleRequest& request) {
  JsonArgs args(request.body);
  const auto playerId = args.Name("playerId", Need::Required, 64);
  const auto instanceId = args.Name("instanceId", Need::Required, 64);
  const auto reason = Reason(args);
  if (!args.ok()) return args.error();
  return m_players.RevokeItem(request.who(), *playerId, *instanceId, *reason);
}

Result<nlohmann::json> ConsolePlayerRoutes::Unlock(const ConsoleRequest& request) {
  JsonArgs args(request.body);
  const auto playerId = args.Name("playerId", Need::Required, 64);
  const auto reason = Reason(args);
  if (!args.ok()) return args.error();
  return m_players.UnlockSignIn(request.who(), *playerId, *reason);
}

Result<nlohmann::json> ConsolePlayerRoutes::Audit(const ConsoleRequest& request) {
  auto hours = QueryNumber(request, "hours", 24, 1, 24 * 366);
  if (!hours) return hours.error();
  auto found = m_audit.Find(*m_title.Get(), hours.value(), 100);
  if (!found) return found.error();
  nlohmann::json totals = nlohmann::json::array();
  for (const GrantFindings::Total& total : found->totals) {
    totals.push_back({{"playerId", total.playerId},
                      {"code", total.code},
                      {"granted", total.granted},
                      {"grants", total.grants},
                      {"auditTotal", total.auditTotal}});
  }
  nlohmann::json refused = nlohmann::json::array();
  for (const GrantFindings::Refused& entry : found->refused) {
    refused.push_back({{"playerId", entry.playerId},
                       {"function", entry.function},
                       {"code", entry.code},
                       {"error", entry.error},
                       {"times", entry.times},
                       {"asked", entry.asked}});
  }
  if (Status named = m_players.AddDisplayNames(totals); !named) return named.error();
  if (Status named = m_players.AddDisplayNames(refused); !named) return named.error();
  return nlohmann::json{
      {"since", TimeText::Format(found->sinceMs)}, {"hours", hours.value()}, {"totals", totals}, {"refused", refused}};
}

}  // namespace server
