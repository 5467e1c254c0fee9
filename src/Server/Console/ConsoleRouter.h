#pragma once
// The operator console's HTTP side, at /console/: its pages (static files) and its API under
// /console/api/. Every API route names the least role it needs and is registered in one line:
//
//   console.Get("/players", OperatorRole::Viewer, handler);     // GET  /console/api/players
//   console.Post("/players/grant", OperatorRole::Support, ...);  // POST /console/api/players/grant
//
// The router does the checks once for all of them, on the server: a session cookie (401
// without one), the role (403), and for every POST the session's CSRF token in X-CSRF-Token
// (403 without it). Only the sign-in and the page shell with its own scripts answer without a
// session; the sections' scripts under sections/ need one too. Every answer carries a strict
// Content-Security-Policy and nosniff, and API answers are never cached.
#include <functional>
#include <map>
#include <string>

#include "Server/Console/ConsoleRequest.h"
#include "Server/Console/ConsoleSessions.h"
#include "Server/Console/ConsoleSettings.h"
#include "Server/Http/Router.h"
#include "Server/Http/WebRoot.h"

namespace server {

class ConsoleRouter {
 public:
  using Handler = std::function<Result<nlohmann::json>(const ConsoleRequest&)>;
  static constexpr const char* kPrefix = "/console";
  static constexpr const char* kCookie = "pairly_console";
  static constexpr const char* kContentSecurityPolicy =
      "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self'; connect-src 'self'; "
      "font-src 'self'; object-src 'none'; base-uri 'none'; frame-ancestors 'none'; form-action 'self'";
  static constexpr std::size_t kBodyLimit = 64 * 1024;

  // `pages` may be null: the API alone is served.
  ConsoleRouter(ConsoleSessions& sessions, const WebRoot* pages, const ConsoleSettings& settings);

  void Get(const std::string& path, OperatorRole role, Handler handler);
  void Post(const std::string& path, OperatorRole role, Handler handler);
  // Adds the console's routes to `router` (the main listener's, or the console's own).
  void Register(Router& router);

  HttpResponse Handle(const HttpRequest& request, const std::string& rest) const;

  // The value of cookie `name` in a Cookie header, or empty.
  static std::string CookieValue(const std::string& header, const std::string& name);
  // A query string's fields, percent-decoded ('+' as a space); a malformed escape leaves a field out.
  static std::map<std::string, std::string> ParseQuery(const std::string& query);

 private:
  struct Route {
    OperatorRole role;
    Handler handler;
  };
  HttpResponse Api(const HttpRequest& request, const std::string& path) const;
  HttpResponse Page(const HttpRequest& request, const std::string& rest) const;
  HttpResponse SignIn(const HttpRequest& request) const;
  // Whether the client reached the console over TLS (a trusted proxy said so, or the setting).
  bool OverTls(const HttpRequest& request) const;
  std::string SessionCookie(const std::string& token, std::int64_t maxAgeSeconds, const HttpRequest& request) const;

  ConsoleSessions& m_sessions;
  const WebRoot* m_pages;
  const ConsoleSettings& m_settings;
  std::map<std::string, Route> m_get;
  std::map<std::string, Route> m_post;
};

}  // namespace server
