#include "Server/Console/ConsoleRouter.h"

#include <fstream>
#include <iterator>

#include "Server/Http/JsonArgs.h"
#include "Server/Http/JsonBody.h"
#include "Server/Http/WebRoutes.h"

namespace server {

namespace {

constexpr const char* kApi = "/api";
// The scripts of the sections show operator data once loaded, so they are served to a session only.
constexpr const char* kSessionOnlyPages = "sections/";

void AddCommonHeaders(HttpResponse& response) {
  response.headers.emplace_back("Content-Security-Policy", ConsoleRouter::kContentSecurityPolicy);
  response.headers.emplace_back("X-Content-Type-Options", "nosniff");
  response.headers.emplace_back("X-Frame-Options", "DENY");
  response.headers.emplace_back("Referrer-Policy", "no-referrer");
  response.headers.emplace_back("Cross-Origin-Opener-Policy", "same-origin");
  response.headers.emplace_back("Cross-Origin-Resource-Policy", "same-origin");
}

HttpResponse ApiAnswer(HttpResponse response) {
  AddCommonHeaders(response);
  response.headers.emplace_back("Cache-Control", "no-store");
  return response;
}

HttpResponse ErrorAnswer(const ApiError& error) { return ApiAnswer(Router::ErrorResponse(error)); }

int HexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

std::optional<std::string> Decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%') {
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

ConsoleRouter::ConsoleRouter(ConsoleSessions& sessions, const WebRoot* pages, const ConsoleSettings& settings)
    : m_sessions(sessions), m_pages(pages), m_settings(settings) {
  Get("/session", OperatorRole::Viewer, [](const ConsoleRequest& request) -> Result<nlohmann::json> {
    return nlohmann::json{{"operator", request.who().name},
                          {"role", RoleName(request.who().role)},
                          {"csrfToken", request.session.csrfToken}};
  });
}

void ConsoleRouter::Get(const std::string& path, OperatorRole role, Handler handler) {
  m_get[path] = Route{role, std::move(handler)};
}

void ConsoleRouter::Post(const std::string& path, OperatorRole role, Handler handler) {
  m_post[path] = Route{role, std::move(handler)};
}

void ConsoleRouter::Register(Router& router) {
  const auto handle = [this](const HttpRequest& request, const std::string& rest) { return Handle(request, rest); };
  router.AddRaw("GET", kPrefix, handle);
  router.AddRaw("POST", kPrefix, handle, kBodyLimit);
}

std::string ConsoleRouter::CookieValue(const std::string& header, const std::string& name) {
  std::size_t start = 0;
  while (start < header.size()) {
    std::size_t end = header.find(';', start);
    if (end == std::string::npos) end = header.size();
    std::string_view pair(header.data() + start, end - start);
    while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
    const std::size_t equals = pair.find('=');
    if (equals != std::string_view::npos && pair.substr(0, equals) == name) {
      std::string_view value = pair.substr(equals + 1);
      while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
      return std::string(value);
    }
    start = end + 1;
  }
  return {};
}

std::map<std::string, std::string> ConsoleRouter::ParseQuery(const std::string& query) {
  std::map<std::string, std::string> fields;
  std::size_t start = 0;
  while (start < query.size()) {
    std::size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string_view pair(query.data() + start, end - start);
    const std::size_t equals = pair.find('=');
    const auto name = Decoded(pair.substr(0, equals));
    const auto value = Decoded(equals == std::string_view::npos ? std::string_view{} : pair.substr(equals + 1));
    if (name && value && !name->empty()) fields.emplace(*name, *value);
    start = end + 1;
  }
  return fields;
}

bool ConsoleRouter::OverTls(const HttpRequest& request) const {
  return m_settings.behindTls || request.forwardedProto == "https";
}

std::string ConsoleRouter::SessionCookie(const std::string& token, std::int64_t maxAgeSeconds,
                                         const HttpRequest& request) const {
  return std::string(kCookie) + "=" + token + "; Path=" + kPrefix + "; Max-Age=" + std::to_string(maxAgeSeconds) +
         "; HttpOnly; SameSite=Strict" + (OverTls(request) ? "; Secure" : "");
}

HttpResponse ConsoleRouter::Handle(const HttpRequest& request, const std::string& rest) const {
  if (rest == kApi || rest.rfind(std::string(kApi) + "/", 0) == 0) return Api(request, rest.substr(4));
  return Page(request, rest);
}

HttpResponse ConsoleRouter::SignIn(const HttpRequest& request) const {
  // Another site's form cannot send this type without the browser asking first, so it cannot sign
  // an operator's browser in to an account of its own choosing.
  if (request.contentType.rfind("application/json", 0) != 0) {
    return ErrorAnswer(
        ApiError::Make(ErrorCode::InvalidArguments, "A sign-in is sent as application/json.", "Content-Type"));
  }
  const Result<nlohmann::json> parsed = JsonBody::Parse(request.body);
  if (!parsed) return ErrorAnswer(parsed.error());
  if (!parsed->is_object()) {
    return ErrorAnswer(ApiError::Make(ErrorCode::InvalidArguments, "The request body must be a JSON object.", "body"));
  }
  JsonArgs args(parsed.value());
  const auto name = args.Name("name", Need::Required, 64);
  const auto password = args.String("password", Need::Required, 200);
  if (!args.ok()) return ErrorAnswer(args.error());
  Result<ConsoleSession> session = m_sessions.SignIn(*name, *password, request.remoteAddress);
  if (!session) return ErrorAnswer(session.error());
  HttpResponse response = ApiAnswer(Router::JsonResponse(
      200, {{"operator", session->who.name}, {"role", RoleName(session->who.role)}, {"csrfToken", session->csrfToken}}));
  response.headers.emplace_back("Set-Cookie", SessionCookie(session->token, m_settings.lifetimeSeconds, request));
  return response;
}

HttpResponse ConsoleRouter::Api(const HttpRequest& request, const std::string& path) const {
  const bool post = request.method == "POST";
  if (post && path == "/sign-in") return SignIn(request);

  const std::string token = CookieValue(request.cookie, kCookie);
  if (token.empty()) {
    return ErrorAnswer(ApiError::Make(ErrorCode::NotSignedIn, "Sign in to the console first.", "session"));
  }
  Result<ConsoleSession> session = m_sessions.Find(token);
  if (!session) return ErrorAnswer(session.error());

  const auto& routes = post ? m_post : m_get;
  const auto route = routes.find(path);
  const bool signOut = post && path == "/sign-out";
  if (route == routes.end() && !signOut) {
    const bool otherMethod = (post ? m_get : m_post).contains(path);
    return ErrorAnswer(otherMethod ? ApiError::Make(ErrorCode::MethodNotAllowed,
                                                 request.method + " is not accepted for " + request.path + ".")
                                : ApiError::Make(ErrorCode::RouteNotFound, "There is no route " + request.path + "."));
  }
  // Every change needs the token only the console's own page can read, so another site's form or
  // script cannot make one with the operator's cookie.
  if (post && !ConsoleSessions::SameToken(request.csrfToken, session->csrfToken)) {
    return ErrorAnswer(ApiError::Make(ErrorCode::CsrfTokenMissing,
                                   "A change needs the session's CSRF token in the X-CSRF-Token header.", "X-CSRF-Token"));
  }
  if (signOut) {
    if (Status ended = m_sessions.SignOut(token); !ended) return ErrorAnswer(ended.error());
    HttpResponse response = ApiAnswer(Router::JsonResponse(200, nlohmann::json::object()));
    response.headers.emplace_back("Set-Cookie", SessionCookie("", 0, request));
    return response;
  }
  if (!Allows(session->who.role, route->second.role)) {
    return ErrorAnswer(ApiError::Make(ErrorCode::NotPermitted,
                                   std::string("This needs the ") + RoleName(route->second.role) + " role; " +
                                       session->who.name + " is a " + RoleName(session->who.role) + ".",
                                   "role"));
  }
  nlohmann::json body = nlohmann::json::object();
  if (post) {
    Result<nlohmann::json> parsed = JsonBody::Parse(request.body);
    if (!parsed) return ErrorAnswer(parsed.error());
    if (!parsed->is_object()) {
      return ErrorAnswer(ApiError::Make(ErrorCode::InvalidArguments, "The request body must be a JSON object.", "body"));
    }
    body = std::move(parsed.value());
  }
  const std::map<std::string, std::string> query = ParseQuery(request.query);
  const ConsoleRequest console{request, session.value(), body, query};
  Result<nlohmann::json> reply = route->second.handler(console);
  if (!reply) return ErrorAnswer(reply.error());
  return ApiAnswer(Router::JsonResponse(200, reply.value()));
}

HttpResponse ConsoleRouter::Page(const HttpRequest& request, const std::string& rest) const {
  HttpResponse response;
  AddCommonHeaders(response);
  response.contentType = "text/plain; charset=utf-8";
  if (request.method != "GET") {
    response.status = 405;
    return response;
  }
  if (rest.empty()) {
    // The page's relative addresses resolve against /console/.
    response.status = 301;
    response.headers.emplace_back("Location", std::string(kPrefix) + "/");
    return response;
  }
  const auto notFound = [&] {
    HttpResponse missing = ErrorAnswer(ApiError::Make(ErrorCode::RouteNotFound, "There is no page " + request.path + "."));
    return missing;
  };
  if (rest.front() != '/' || m_pages == nullptr) return notFound();
  const std::string relative = rest.substr(1);
  if (relative.rfind(kSessionOnlyPages, 0) == 0) {
    Result<ConsoleSession> session = m_sessions.Find(CookieValue(request.cookie, kCookie));
    if (!session) return ErrorAnswer(session.error());
  }
  const auto file = m_pages->Find(relative, request.acceptEncoding);
  if (!file) return notFound();
  response.contentType = file->contentType;
  response.headers.emplace_back("ETag", file->etag);
  // Revalidated every time: a new release's pages are taken at once, and a section's script is
  // never kept where a signed-out browser could read it.
  response.headers.emplace_back("Cache-Control", relative.rfind(kSessionOnlyPages, 0) == 0 ? "no-store" : "no-cache");
  if (WebRoutes::Matches(request.ifNoneMatch, file->etag)) {
    response.status = 304;
    return response;
  }
  std::ifstream in(file->path, std::ios::binary);
  std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return notFound();
  if (!file->contentEncoding.empty()) response.headers.emplace_back("Content-Encoding", file->contentEncoding);
  response.body = std::move(body);
  return response;
}

}  // namespace server
