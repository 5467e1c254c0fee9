#include "Server/Http/Router.h"

#include "Server/Http/IdempotentWrites.h"
#include "Server/Http/JsonBody.h"
#include "Server/Http/RequestChecks.h"
#include "Server/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace server {

void Router::AddJson(const std::string& path, Access access, JsonHandler handler, Effect effect) {
  // Assignment through the map means that registering a path a second time replaces its earlier
  // route.
  m_json[path] = JsonRoute{access, std::move(handler), nullptr, effect};
  m_metrics.Register("POST " + path);
}

void Router::AddJsonText(const std::string& path, Access access, TextHandler handler) {
  // The empty JSON handler and the set text handler are what RunHandler chooses by. The effect
  // stays at Read, so these routes never reach the idempotent runner.
  m_json[path] = JsonRoute{access, nullptr, std::move(handler)};
  m_metrics.Register("POST " + path);
}

void Router::AddRaw(const std::string& method, const std::string& prefix, RawHandler handler, std::size_t bodyLimit,
                    bool inlineOnIo) {
  // Order counts: FindRaw takes the first prefix that matches, so a longer prefix must be added
  // before a shorter one that also covers its paths.
  m_raw.push_back(RawRoute{method, prefix, std::move(handler), bodyLimit, inlineOnIo, nullptr});
  m_metrics.Register(method + " " + prefix);
}

void Router::AdmitBefore(const std::string& method, const std::string& prefix, AdmitHandler admit) {
  // Looks only at routes already added, so this must come after AddRaw. A method and prefix that
  // match no route change nothing.
  for (RawRoute& route : m_raw) {
    if (route.method == method && route.prefix == prefix) route.admit = std::move(admit);
  }
}

std::string Router::Serialize(const nlohmann::json& body) {
  // With the replace handler, bytes that are not valid UTF-8 become the replacement character; the
  // default handler would throw in the middle of writing a reply.
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

HttpResponse Router::JsonResponse(int status, const nlohmann::json& body) {
  HttpResponse response;
  response.status = status;
  response.body = Serialize(body);
  return response;
}

HttpResponse Router::ErrorResponse(const ApiError& error) {
  // ApiError::Detail keeps at most kMaxDetails and counts the rest.
  nlohmann::json details = nlohmann::json::object();
  for (const auto& [name, messages] : error.details) details[name] = messages;
  if (error.moreDetails > 0) details["more"] = {std::to_string(error.moreDetails) + " more problems are not listed."};
  HttpResponse response = JsonResponse(HttpStatusFor(error.code), {{"code", static_cast<int>(error.code)},
                                                                   {"error", ErrorName(error.code)},
                                                                   {"errorMessage", error.message},
                                                                   {"errorDetails", details}});
  // Kept beside the body so that metrics and the access line can report the code without parsing
  // the JSON again.
  response.errorCode = static_cast<int>(error.code);
  if (error.retryAfterSeconds > 0) response.headers.emplace_back("Retry-After", std::to_string(error.retryAfterSeconds));
  return response;
}

HttpResponse Router::Refusal(const HttpRequest& request, const ApiError& error) const {
  HttpResponse response = ErrorResponse(error);
  const std::string route = RouteKey(request);
  m_metrics.Record(route, response.status, response.errorCode, 0.0);
  Answered(request, route, response, 0.0);
  return response;
}

std::string Router::RouteKey(const HttpRequest& request) const {
  if (request.method == "POST" && m_json.contains(request.path)) return "POST " + request.path;
  if (const RawRoute* raw = FindRaw(request.method, request.path)) return raw->method + " " + raw->prefix;
  return "unmatched";
}

std::string Router::BearerToken(const std::string& authorization) {
  constexpr std::string_view prefix = "Bearer ";
  // A token needs at least one character after the prefix: "Bearer abc" gives "abc", while "Bearer
  // " alone gives an empty string, which Authenticate treats as not signed in.
  if (authorization.size() <= prefix.size() || authorization.compare(0, prefix.size(), prefix) != 0) return {};
  return authorization.substr(prefix.size());
}

const Router::RawRoute* Router::FindRaw(const std::string& method, const std::string& path) const {
  for (const RawRoute& route : m_raw) {
    // The pointer returned leads into m_raw, so it is good only as long as no further route is
    // added.
    if (route.method == method && path.compare(0, route.prefix.size(), route.prefix) == 0) return &route;
  }
  return nullptr;
}

bool Router::PathKnown(const std::string& path) const {
  // The method is left out on purpose of this lookup: Unmatched uses the result to tell a wrong
  // method on a real path from a path that no route has.
  if (m_json.contains(path)) return true;
  for (const RawRoute& route : m_raw) {
    if (path.compare(0, route.prefix.size(), route.prefix) == 0) return true;
  }
  return false;
}

bool Router::RunsInline(const std::string& method, const std::string& path) const {
  const RawRoute* route = FindRaw(method, path);
  return route != nullptr && route->inlineOnIo;
}

std::size_t Router::BodyLimit(const std::string& method, const std::string& path) const {
  // Only a ticket holder may send the larger bodies; everything a stranger can reach takes less.
  const std::size_t publicLimit = std::min(m_publicBodyLimit, m_defaultBodyLimit);
  if (method == "POST") {
    const auto json = m_json.find(path);
    if (json != m_json.end()) return json->second.access == Access::Player ? m_defaultBodyLimit : publicLimit;
  }
  const RawRoute* route = FindRaw(method, path);
  // A raw route's bodyLimit of 0 means it set none and takes the public limit, as does a request
  // that matches no route.
  return route != nullptr && route->bodyLimit > 0 ? route->bodyLimit : publicLimit;
}

bool Router::AdmitsBeforeBody(const std::string& method, const std::string& path) const {
  if (method == "POST") {
    const auto json = m_json.find(path);
    if (json != m_json.end()) return json->second.access == Access::Player;
  }
  const RawRoute* raw = FindRaw(method, path);
  // True for an unmatched request as well, so Admit can refuse it before its body is received.
  return raw == nullptr || raw->admit != nullptr;
}

std::optional<HttpResponse> Router::Admit(HttpRequest& request) const {
  const auto started = std::chrono::steady_clock::now();
  std::string metricsKey = "unmatched";
  std::optional<HttpResponse> refusal;
  try {
    // For methods other than POST the iterator is set to end(), so a GET on a JSON path goes on to
    // the raw routes and, if none matches, to Unmatched.
    const auto json = request.method == "POST" ? m_json.find(request.path) : m_json.end();
    if (json != m_json.end()) {
      metricsKey = "POST " + request.path;
      if (json->second.access == Access::Player) {
        Result<Caller> caller = Authenticate(request.path, request);
        if (!caller) refusal = ErrorResponse(caller.error());
        else request.caller = std::move(caller.value());
      }
    } else if (const RawRoute* raw = FindRaw(request.method, request.path)) {
      metricsKey = raw->method + " " + raw->prefix;
      if (raw->admit) {
        if (Status admitted = raw->admit(request.path.substr(raw->prefix.size())); !admitted) {
          refusal = ErrorResponse(admitted.error());
        }
      }
    } else {
      refusal = Unmatched(request);
    }
  } catch (const std::exception& failure) {
    Log().error("{} {}: unexpected failure before the body: {}", request.method, request.path, failure.what());
    refusal = ErrorResponse(ApiError::Make(ErrorCode::InternalError, "The request could not be completed."));
  }
  // Only refusals are recorded here. An admitted request is recorded by Handle once it is
  // answered, so recording it here too would count it twice.
  if (refusal) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    m_metrics.Record(metricsKey, refusal->status, refusal->errorCode, seconds);
    Answered(request, metricsKey, *refusal, seconds);
  }
  return refusal;
}

HttpResponse Router::Unmatched(const HttpRequest& request) const {
  if (PathKnown(request.path)) {
    return ErrorResponse(
        ApiError::Make(ErrorCode::MethodNotAllowed, request.method + " is not accepted for " + request.path + "."));
  }
  return ErrorResponse(ApiError::Make(ErrorCode::RouteNotFound, "There is no route " + request.path + "."));
}

Result<Caller> Router::Authenticate(const std::string& path, const HttpRequest& request) const {
  // Set when Admit has already checked the ticket. Without it, the token is checked here, so a
  // player route is protected even if Admit was not called.
  if (request.caller) return *request.caller;
  const std::string token = BearerToken(request.authorization);
  if (token.empty()) {
    return ApiError::Make(ErrorCode::NotSignedIn, "Sign in first: " + path + " needs a session ticket.", "Authorization");
  }
  return m_authenticator(token);
}

HttpResponse Router::Handle(const HttpRequest& request) const {
  const auto started = std::chrono::steady_clock::now();
  if (request.receivedAt) m_metrics.RecordQueueWait(std::chrono::duration<double>(started - *request.receivedAt).count());
  std::string metricsKey = "unmatched";
  HttpResponse response;
  try {
    // Measures the wait before this call, not the handler's own time. With the default of 30000
    // ms, a request that waited 31 seconds is refused without running its handler. A request
    // without receivedAt is never too late.
    const bool tooLate = request.receivedAt && started - *request.receivedAt > m_queueTimeout;
    const auto late = [] {
      return ErrorResponse(
          ApiError::Make(ErrorCode::ServiceUnavailable, "The service is too busy to answer in time; try again shortly."));
    };
    if (request.method == "POST" && m_json.contains(request.path)) {
      metricsKey = "POST " + request.path;
      // The late answer is chosen after the metrics key is set, so refusals for lateness are
      // counted under the route they were meant for.
      response = tooLate ? late() : HandleJson(request.path, m_json.at(request.path), request);
    } else if (const RawRoute* raw = FindRaw(request.method, request.path)) {
      metricsKey = raw->method + " " + raw->prefix;
      response = tooLate ? late() : raw->handler(request, request.path.substr(raw->prefix.size()));
    } else {
      response = Unmatched(request);
    }
  } catch (const std::exception& failure) {
    // The exception's text goes to the log only; the client gets a general message.
    Log().error("{} {}: unexpected failure: {}", request.method, request.path, failure.what());
    response = ErrorResponse(ApiError::Make(ErrorCode::InternalError, "The request could not be completed."));
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  m_metrics.Record(metricsKey, response.status, response.errorCode, seconds);
  Answered(request, metricsKey, response, seconds);
  return response;
}

void Router::Answered(const HttpRequest& request, const std::string& route, HttpResponse& response,
                      double seconds) const {
  if (!request.requestId.empty()) response.headers.emplace_back("X-Request-Id", request.requestId);
  // The console's sign-ins too: a guesser at the operators' door shows in the log.
  const bool signInRefused = response.status == 401 &&
                             (request.path.rfind("/v1/auth/", 0) == 0 || request.path == "/console/api/sign-in");
  if (!m_accessLog && !signInRefused) return;
  char duration[32];
  std::snprintf(duration, sizeof duration, "%.2f", seconds * 1000.0);
  const std::string line = "id=" + request.requestId + " from=" + request.remoteAddress + " route=\"" + route +
                           "\" status=" + std::to_string(response.status) + " code=" + std::to_string(response.errorCode) +
                           " ms=" + duration;
  if (m_accessLog) Log().info("access {}", line);
  // Without the e-mail, name or password tried: where from, which way, and why refused.
  if (signInRefused) LogLimited(spdlog::level::warn, "signin." + request.remoteAddress, "sign-in refused " + line);
}

HttpResponse Router::HandleJson(const std::string& path, const JsonRoute& route, const HttpRequest& request) const {
  const Result<nlohmann::json> parsed = JsonBody::Parse(request.body);
  if (!parsed) return ErrorResponse(parsed.error());
  const nlohmann::json& body = parsed.value();
  // Must come before the checks and handlers, which look up fields by name in the body.
  if (!body.is_object()) {
    return ErrorResponse(ApiError::Make(ErrorCode::InvalidArguments, "The request body must be a JSON object.", "body"));
  }
  const std::string token = BearerToken(request.authorization);
  std::optional<Caller> caller;
  if (route.access == Access::Player) {
    Result<Caller> found = Authenticate(path, request);
    if (!found) return ErrorResponse(found.error());
    caller = std::move(found.value());
    // Runs before the handler, so a handler of a player route can rely on PlayerId and Entity,
    // where given, being the caller's own.
    if (auto other = RequestChecks::NamesOnlyTheCaller(body, *caller)) return ErrorResponse(*other);
  }
  // Holds references to the request and the parsed body and a pointer to the local caller, so a
  // handler must not keep the context after it returns. On public routes the caller pointer is
  // null.
  const RouteContext context{request, body, caller ? &*caller : nullptr, token};
  // All four must hold: a Write route, a signed-in caller, a key sent and a runner set. Otherwise
  // the handler runs directly and the key is ignored, even a malformed one.
  const bool keyed = route.effect == Effect::Write && caller && !request.idempotencyKey.empty() && m_idempotent;
  if (!keyed) return RunHandler(route, context);
  if (!IdempotentWrites::ValidKey(request.idempotencyKey)) {
    return ErrorResponse(ApiError::Make(ErrorCode::InvalidArguments,
                                        "An Idempotency-Key has 1 to " +
                                            std::to_string(IdempotentWrites::kMaxKeyCharacters) +
                                            " visible ASCII characters.",
                                        "Idempotency-Key"));
  }
  // The lambda captures locals by reference, so the runner may call it only before it returns.
  return m_idempotent(*caller, request, [&] { return RunHandler(route, context); });
}

HttpResponse Router::RunHandler(const JsonRoute& route, const RouteContext& context) {
  // The text is already serialized JSON and becomes the body unchanged, which skips the dump that
  // JsonResponse does.
  if (route.textHandler) {
    Result<std::string> text = route.textHandler(context);
    if (!text) return ErrorResponse(text.error());
    HttpResponse response;
    response.body = std::move(text.value());
    return response;
  }
  Result<nlohmann::json> reply = route.handler(context);
  if (!reply) return ErrorResponse(reply.error());
  return JsonResponse(200, reply.value());
}

}  // namespace server
