#include "Server/Http/Router.h"

#include "Server/Http/JsonBody.h"
#include "Server/Http/RequestChecks.h"
#include "Server/Log.h"

#include <chrono>

namespace server {

void Router::AddJson(const std::string& path, Access access, JsonHandler handler) {
  m_json[path] = JsonRoute{access, std::move(handler), nullptr};
  m_metrics.Register("POST " + path);
}

void Router::AddJsonText(const std::string& path, Access access, TextHandler handler) {
  m_json[path] = JsonRoute{access, nullptr, std::move(handler)};
  m_metrics.Register("POST " + path);
}

void Router::AddRaw(const std::string& method, const std::string& prefix, RawHandler handler, std::size_t bodyLimit,
                    bool inlineOnIo) {
  m_raw.push_back(RawRoute{method, prefix, std::move(handler), bodyLimit, inlineOnIo});
  m_metrics.Register(method + " " + prefix);
}

std::string Router::Serialize(const nlohmann::json& body) {
  return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

HttpResponse Router::JsonResponse(int status, const nlohmann::json& body) {
  HttpResponse response;
  response.status = status;
  response.body = Serialize(body);
  return response;
}

HttpResponse Router::ErrorResponse(const ApiError& error) {
  // Details beyond the cap are counted, wherever they were added.
  nlohmann::json details = nlohmann::json::object();
  std::size_t listed = 0;
  std::size_t more = error.moreDetails;
  for (const auto& [name, messages] : error.details) {
    for (const std::string& message : messages) {
      if (listed == ApiError::kMaxDetails) {
        ++more;
        continue;
      }
      details[name].push_back(message);
      ++listed;
    }
  }
  if (more > 0) details["more"] = {std::to_string(more) + " more problems are not listed."};
  HttpResponse response = JsonResponse(HttpStatusFor(error.code), {{"code", static_cast<int>(error.code)},
                                                                   {"error", ErrorName(error.code)},
                                                                   {"errorMessage", error.message},
                                                                   {"errorDetails", details}});
  if (error.retryAfterSeconds > 0) response.headers.emplace_back("Retry-After", std::to_string(error.retryAfterSeconds));
  return response;
}

std::string Router::BearerToken(const std::string& authorization) {
  constexpr std::string_view prefix = "Bearer ";
  if (authorization.size() <= prefix.size() || authorization.compare(0, prefix.size(), prefix) != 0) return {};
  return authorization.substr(prefix.size());
}

const Router::RawRoute* Router::FindRaw(const std::string& method, const std::string& path) const {
  for (const RawRoute& route : m_raw) {
    if (route.method == method && path.compare(0, route.prefix.size(), route.prefix) == 0) return &route;
  }
  return nullptr;
}

bool Router::PathKnown(const std::string& path) const {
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
  const RawRoute* route = FindRaw(method, path);
  return route != nullptr && route->bodyLimit > 0 ? route->bodyLimit : m_defaultBodyLimit;
}

HttpResponse Router::Handle(const HttpRequest& request) const {
  const auto started = std::chrono::steady_clock::now();
  std::string metricsKey = "unmatched";
  HttpResponse response;
  try {
    if (request.method == "POST" && m_json.contains(request.path)) {
      metricsKey = "POST " + request.path;
      response = HandleJson(request.path, m_json.at(request.path), request);
    } else if (const RawRoute* raw = FindRaw(request.method, request.path)) {
      metricsKey = raw->method + " " + raw->prefix;
      response = raw->handler(request, request.path.substr(raw->prefix.size()));
    } else if (PathKnown(request.path)) {
      response = ErrorResponse(ApiError::Make(ErrorCode::MethodNotAllowed,
                                              request.method + " is not accepted for " + request.path + "."));
    } else {
      response = ErrorResponse(ApiError::Make(ErrorCode::RouteNotFound, "There is no route " + request.path + "."));
    }
  } catch (const std::exception& failure) {
    Log().error("{} {}: unexpected failure: {}", request.method, request.path, failure.what());
    response = ErrorResponse(ApiError::Make(ErrorCode::InternalError, "The request could not be completed."));
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  m_metrics.Record(metricsKey, response.status >= 400, seconds);
  return response;
}

HttpResponse Router::HandleJson(const std::string& path, const JsonRoute& route, const HttpRequest& request) const {
  const Result<nlohmann::json> parsed = JsonBody::Parse(request.body);
  if (!parsed) return ErrorResponse(parsed.error());
  const nlohmann::json& body = parsed.value();
  if (!body.is_object()) {
    return ErrorResponse(ApiError::Make(ErrorCode::InvalidArguments, "The request body must be a JSON object.", "body"));
  }
  const std::string token = BearerToken(request.authorization);
  std::optional<Caller> caller;
  if (route.access == Access::Player) {
    if (token.empty()) {
      return ErrorResponse(ApiError::Make(ErrorCode::NotSignedIn, "Sign in first: " + path + " needs a session ticket.",
                                          "Authorization"));
    }
    Result<Caller> found = m_authenticator(token);
    if (!found) return ErrorResponse(found.error());
    caller = std::move(found.value());
    if (auto other = RequestChecks::NamesOnlyTheCaller(body, *caller)) return ErrorResponse(*other);
  }
  const RouteContext context{request, body, caller ? &*caller : nullptr, token};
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
