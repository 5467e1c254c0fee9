/*
 * Offers sign-in and the account's achievements over JSON, with GameServicesIdentity doing the
 * work. Sign-in takes its credentials from the body, while the other routes call Account first to
 * turn the bearer token into an account, and stop at its error. The handlers capture this object,
 * so it must outlive the router's use of them.
 */
#include "Server/Http/GameServicesRoutes.h"

#include "Server/Http/JsonArgs.h"
#include "Server/Http/RequestChecks.h"

namespace server {

Result<std::string> GameServicesRoutes::Account(const RouteContext& context) {
  // A missing token gets its own message here; any other goes to the identity service, whose error
  // is passed on unchanged.
  if (context.bearerToken.empty()) {
    return ApiError::Make(ErrorCode::NotSignedIn, "Sign in to game services first.", "Authorization");
  }
  return m_identity.Authenticate(context.bearerToken);
}

void GameServicesRoutes::Register(Router& router) {
  router.AddJson("/v1/game-services/sign-in", Access::Public, [this](const RouteContext& context) -> Result<nlohmann::json> {
    JsonArgs args(context.body);
    const auto id = args.Name("AccountId", Need::Optional, 64);
    const auto secret = args.Name("AccountSecret", Need::Optional, 128);
    const auto name = args.Name("DisplayName", Need::Optional, 100);
    // An AccountId of "a1" without a secret is a problem. A missing or empty AccountId needs no
    // secret and reaches SignIn as an empty string.
    if (id && !id->empty() && !secret) args.Problem("AccountSecret", "AccountSecret is required with an AccountId.");
    if (!args.ok()) return args.error();
    return m_identity.SignIn(id.value_or(""), secret.value_or(""), name.value_or(""));
  });
  router.AddJson("/v1/game-services/server-auth-code", Access::Public,
                 [this](const RouteContext& context) -> Result<nlohmann::json> {
                   // Access::Public leaves the check to the handler, so the account must be
                   // settled before anything is done for it.
                   auto account = Account(context);
                   if (!account) return account.error();
                   auto code = m_identity.NewServerAuthCode(*account);
                   if (!code) return code.error();
                   return nlohmann::json{{"ServerAuthCode", code.value()}};
                 });
  router.AddJson("/v1/game-services/achievements/increment", Access::Public,
                 [this](const RouteContext& context) -> Result<nlohmann::json> {
                   auto account = Account(context);
                   if (!account) return account.error();
                   JsonArgs args(context.body);
                   const auto id = args.Name("AchievementId", Need::Required, 64);
                   const auto steps = args.Integer("Steps", Need::Required, 1, INT32_MAX);
                   // Checked only when a value was read, so a missing AchievementId is not
                   // reported a second time.
                   if (id && !RequestChecks::ValidIdentifier(*id, 64)) {
                     args.Problem("AchievementId", "AchievementId must be letters, digits, '_', '-' or '.'.");
                   }
                   if (!args.ok()) return args.error();
                   // Both dereferences rely on the ok() check above, as a required argument that
                   // is missing or out of range leaves no value.
                   return m_identity.Increment(*account, *id, *steps);
                 });
  router.AddJson("/v1/game-services/achievements/list", Access::Public,
                 [this](const RouteContext& context) -> Result<nlohmann::json> {
                   auto account = Account(context);
                   if (!account) return account.error();
                   return m_identity.Achievements(*account);
                 });
}

}  // namespace server
