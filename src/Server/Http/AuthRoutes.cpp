#include "Server/Http/AuthRoutes.h"

#include "Server/Http/JsonArgs.h"
#include "Server/Http/RequestChecks.h"
#include "Server/Utf8Text.h"

namespace server {

namespace {

Result<nlohmann::json> Reply(const Result<SignInResult>& result) {
  if (!result) return result.error();
  return result->ToJson();
}

// A success with nothing to tell becomes an empty JSON object, so the reply still has a body to
// parse.
Result<nlohmann::json> Done(const Status& status) {
  if (!status) return status.error();
  return nlohmann::json::object();
}

}  // namespace

void AuthRoutes::Register(Router& router) {
  // Each route keeps a copy of this pointer, so the AuthRoutes object has to stay at its address
  // for as long as the router can call it.
  auto bind = [this](auto method) { return [this, method](const RouteContext& context) { return (this->*method)(context); }; };
  router.AddJson("/v1/auth/device", Access::Public, bind(&AuthRoutes::Device));
  router.AddJson("/v1/auth/custom", Access::Public, bind(&AuthRoutes::Custom));
  router.AddJson("/v1/auth/email", Access::Public, bind(&AuthRoutes::Email));
  router.AddJson("/v1/auth/game-services", Access::Public, bind(&AuthRoutes::GameServices));
  // Handlers registered with Access::Player dereference context.caller without a test, so they
  // must not be registered as Access::Public.
  router.AddJson("/v1/account/link-game-services", Access::Player, bind(&AuthRoutes::LinkGameServices), Effect::Write);
  router.AddJson("/v1/account/add-username-password", Access::Player, bind(&AuthRoutes::AddUsernamePassword));
  router.AddJson("/v1/account/display-name", Access::Player, bind(&AuthRoutes::DisplayName), Effect::Write);
  router.AddJson("/v1/account/avatar", Access::Player, bind(&AuthRoutes::Avatar), Effect::Write);
  router.AddJson("/v1/account/info", Access::Player, bind(&AuthRoutes::Info));
}

Result<nlohmann::json> AuthRoutes::Device(const RouteContext& context) {
  if (auto wrong = RequestChecks::Title(context.body, m_titleId)) return *wrong;
  JsonArgs args(context.body);
  const auto id = args.Name("AndroidDeviceId", Need::Required, 100);
  args.String("OS", Need::Optional, 200);
  const bool create = args.Bool("CreateAccount", false);
  if (id && id->empty()) args.Problem("AndroidDeviceId", "AndroidDeviceId must not be empty.");
  if (!args.ok()) return args.error();
  return Reply(m_accounts.SignInWithId(CredentialKind::Device, *id, create, context.request.remoteAddress));
}

Result<nlohmann::json> AuthRoutes::Custom(const RouteContext& context) {
  if (auto wrong = RequestChecks::Title(context.body, m_titleId)) return *wrong;
  JsonArgs args(context.body);
  const auto id = args.Name("CustomId", Need::Required, 100);
  const bool create = args.Bool("CreateAccount", false);
  if (id && id->empty()) args.Problem("CustomId", "CustomId must not be empty.");
  if (!args.ok()) return args.error();
  return Reply(m_accounts.SignInWithId(CredentialKind::Custom, *id, create, context.request.remoteAddress));
}

Result<nlohmann::json> AuthRoutes::Email(const RouteContext& context) {
  if (auto wrong = RequestChecks::Title(context.body, m_titleId)) return *wrong;
  JsonArgs args(context.body);
  const auto email = args.String("Email", Need::Required, 254);
  const auto password = args.String("Password", Need::Required, 100);
  if (email && !RequestChecks::ValidEmail(*email)) args.Problem("Email", "Email is not an e-mail address.");
  if (!args.ok()) return args.error();
  // This is the only sign-in that passes the remote address on to the service.
  return Reply(m_accounts.SignInWithEmail(*email, *password, context.request.remoteAddress));
}

Result<nlohmann::json> AuthRoutes::GameServices(const RouteContext& context) {
  if (auto wrong = RequestChecks::Title(context.body, m_titleId)) return *wrong;
  JsonArgs args(context.body);
  const auto code = args.Name("ServerAuthCode", Need::Required, 128);
  const bool create = args.Bool("CreateAccount", false);
  if (!args.ok()) return args.error();
  return Reply(m_accounts.SignInWithServerAuthCode(*code, create, context.request.remoteAddress));
}

Result<nlohmann::json> AuthRoutes::LinkGameServices(const RouteContext& context) {
  JsonArgs args(context.body);
  const auto code = args.Name("ServerAuthCode", Need::Required, 128);
  args.Bool("ForceLink", false);  // accepted, never honoured: a link elsewhere is not taken over
  if (!args.ok()) return args.error();
  return Done(m_accounts.LinkGameServices(context.caller->playerId, *code));
}

Result<nlohmann::json> AuthRoutes::AddUsernamePassword(const RouteContext& context) {
  JsonArgs args(context.body);
  const auto username = args.String("Username", Need::Required, 20);
  const auto email = args.String("Email", Need::Required, 254);
  const auto password = args.String("Password", Need::Required, 100);
  if (username && !RequestChecks::ValidUsername(*username)) {
    args.Problem("Username", "Username must be 3 to 20 letters, digits, '_', '-' or '.'.");
  }
  if (email && !RequestChecks::ValidEmail(*email)) args.Problem("Email", "Email is not an e-mail address.");
  if (password && password->size() < 6) args.Problem("Password", "Password must have at least 6 characters.");
  // The checks above add problems instead of returning at the first, so a bad username does not
  // keep the e-mail address and password from being checked.
  if (!args.ok()) return args.error();
  if (auto status = m_accounts.AddUsernamePassword(context.caller->playerId, *username, *email, *password); !status) {
    return status.error();
  }
  return nlohmann::json{{"Username", *username}};
}

Result<nlohmann::json> AuthRoutes::DisplayName(const RouteContext& context) {
  JsonArgs args(context.body);
  const auto name = args.Name("DisplayName", Need::Required, 100);
  // Length is counted in code points, not bytes: a name of 25 two-byte letters has 50 bytes and is
  // within the limit. When CodePoints gives no value the count becomes 0, which the next line
  // refuses.
  const std::size_t characters = name ? Utf8Text::CodePoints(*name).value_or(0) : 0;
  if (name && (characters < 1 || characters > 25)) args.Problem("DisplayName", "DisplayName must have 1 to 25 characters.");
  if (!args.ok()) return args.error();
  if (auto status = m_accounts.SetDisplayName(context.caller->playerId, *name); !status) return status.error();
  return nlohmann::json{{"DisplayName", *name}};
}

Result<nlohmann::json> AuthRoutes::Avatar(const RouteContext& context) {
  JsonArgs args(context.body);
  const auto url = args.String("ImageUrl", Need::Required, 512);
  if (url && !RequestChecks::ValidUrl(*url)) args.Problem("ImageUrl", "ImageUrl must be an http or https address.");
  if (!args.ok()) return args.error();
  return Done(m_accounts.SetAvatarUrl(context.caller->playerId, *url));
}

Result<nlohmann::json> AuthRoutes::Info(const RouteContext& context) {
  // AccountInfo's result is returned as it is, so neither Reply nor Done is needed.
  return m_accounts.AccountInfo(context.caller->playerId);
}

}  // namespace server
