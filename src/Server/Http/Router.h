#pragma once
// One route per request kind. A JSON route parses the body (bounded in depth), checks the session
// ticket when the route needs one and that the body names no other player, calls its handler and
// writes the reply; every failure, thrown or returned, becomes the one error shape. Raw routes (file transfer, health, metrics) handle bytes.
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "Server/Http/Caller.h"
#include "Server/Http/HttpRequest.h"
#include "Server/Http/HttpResponse.h"
#include "Server/Http/Metrics.h"
#include "Server/Result.h"

namespace server {

enum class Access { Public, Player };
// A Write route of a player changes what is stored: sent with an idempotency key, a repeat gets
// the first answer (see IdempotentWrites).
enum class Effect { Read, Write };

struct RouteContext {
  const HttpRequest& request;
  const nlohmann::json& body;
  const Caller* caller;     // set for Access::Player routes
  std::string bearerToken;  // the token of the Authorization header, if any
};

class Router {
 public:
  using JsonHandler = std::function<Result<nlohmann::json>(const RouteContext&)>;
  // For replies kept ready-made: the JSON object already serialized (see Serialize).
  using TextHandler = std::function<Result<std::string>(const RouteContext&)>;
  // `rest` is the part of the path after the registered prefix.
  using RawHandler = std::function<HttpResponse(const HttpRequest&, const std::string& rest)>;
  using Authenticator = std::function<Result<Caller>(const std::string& bearerToken)>;
  // Decides from the address alone whether a raw route's body is worth receiving.
  using AdmitHandler = std::function<Status(const std::string& rest)>;
  // Runs a keyed write's handler once per key (IdempotentWrites::Run).
  using IdempotentRunner =
      std::function<HttpResponse(const Caller&, const HttpRequest&, const std::function<HttpResponse()>& handle)>;

  explicit Router(Metrics& metrics) : m_metrics(metrics) {}

  Metrics& metrics() const { return m_metrics; }
  void SetAuthenticator(Authenticator authenticator) { m_authenticator = std::move(authenticator); }
  void SetIdempotentRunner(IdempotentRunner runner) { m_idempotent = std::move(runner); }
  // One info line per request answered: request id, peer, route, status, code and duration.
  void SetAccessLog(bool on) { m_accessLog = on; }
  // Requests that waited longer than this between arriving and a worker taking them are refused.
  void SetQueueTimeout(std::chrono::milliseconds timeout) { m_queueTimeout = timeout; }
  void AddJson(const std::string& path, Access access, JsonHandler handler, Effect effect = Effect::Read);
  void AddJsonText(const std::string& path, Access access, TextHandler handler);
  void AddRaw(const std::string& method, const std::string& prefix, RawHandler handler,
              std::size_t bodyLimit = 0, bool inlineOnIo = false);
  // Gives the raw route registered as method + prefix a check that runs before its body is read.
  void AdmitBefore(const std::string& method, const std::string& prefix, AdmitHandler admit);

  HttpResponse Handle(const HttpRequest& request) const;
  // Routes cheap enough to answer on the I/O thread (health, metrics).
  bool RunsInline(const std::string& method, const std::string& path) const;
  // The largest body this route accepts: the default for JSON routes that need a ticket, a raw
  // route's own, the public one for everything else.
  std::size_t BodyLimit(const std::string& method, const std::string& path) const;
  void SetDefaultBodyLimit(std::size_t limit) { m_defaultBodyLimit = limit; }
  void SetPublicBodyLimit(std::size_t limit) { m_publicBodyLimit = limit; }
  // Whether Admit has anything to say about this request before its body arrives: routes that
  // need a session ticket or a valid address, and requests no route takes.
  bool AdmitsBeforeBody(const std::string& method, const std::string& path) const;
  // From the header alone (on a worker: it may read the database): the answer that refuses the
  // request, or nothing when its body may be read. Keeps the checked caller in the request.
  std::optional<HttpResponse> Admit(HttpRequest& request) const;

  static HttpResponse ErrorResponse(const ApiError& error);
  // `error` as the answer to `request` that no route ran for (shutting down, no room for its
  // body): counted and access-logged like any answer.
  HttpResponse Refusal(const HttpRequest& request, const ApiError& error) const;
  static HttpResponse JsonResponse(int status, const nlohmann::json& body);
  // The one way replies are written as text.
  static std::string Serialize(const nlohmann::json& body);
  static std::string BearerToken(const std::string& authorization);

 private:
  struct JsonRoute {
    Access access;
    JsonHandler handler;
    TextHandler textHandler;  // set instead of handler for ready-made replies
    Effect effect = Effect::Read;
  };
  struct RawRoute {
    std::string method;
    std::string prefix;
    RawHandler handler;
    std::size_t bodyLimit;
    bool inlineOnIo;
    AdmitHandler admit;
  };
  HttpResponse HandleJson(const std::string& path, const JsonRoute& route, const HttpRequest& request) const;
  static HttpResponse RunHandler(const JsonRoute& route, const RouteContext& context);
  Result<Caller> Authenticate(const std::string& path, const HttpRequest& request) const;
  HttpResponse Unmatched(const HttpRequest& request) const;
  // Names the request id in the answer, and writes the access line (and a refused sign-in's).
  void Answered(const HttpRequest& request, const std::string& route, HttpResponse& response, double seconds) const;
  const RawRoute* FindRaw(const std::string& method, const std::string& path) const;
  // The route's metrics label ("POST /v1/...", "GET /v1/files/download/", "unmatched").
  std::string RouteKey(const HttpRequest& request) const;
  bool PathKnown(const std::string& path) const;

  Metrics& m_metrics;
  Authenticator m_authenticator;
  IdempotentRunner m_idempotent;
  bool m_accessLog = false;
  std::chrono::milliseconds m_queueTimeout{30000};
  std::map<std::string, JsonRoute> m_json;
  std::vector<RawRoute> m_raw;
  std::size_t m_defaultBodyLimit = 1 << 20;
  std::size_t m_publicBodyLimit = 1 << 20;
};

}  // namespace server
