/*
 * Connects the HTTP routes with AccountService. Register hands the private handlers to a Router,
 * and from then on control enters through the router, which passes a RouteContext and gets back
 * JSON or an error.
 */
#pragma once
// Sign-ins and account routes: /v1/auth/*, /v1/account/*.
#include <string>

#include "Server/Http/Router.h"
#include "Server/Services/AccountService.h"

namespace server {

class AuthRoutes {
 public:
  AuthRoutes(AccountService& accounts, std::string titleId) : m_accounts(accounts), m_titleId(std::move(titleId)) {}
  void Register(Router& router);

 private:
  Result<nlohmann::json> Device(const RouteContext& context);
  Result<nlohmann::json> Custom(const RouteContext& context);
  Result<nlohmann::json> Email(const RouteContext& context);
  Result<nlohmann::json> GameServices(const RouteContext& context);
  Result<nlohmann::json> LinkGameServices(const RouteContext& context);
  Result<nlohmann::json> AddUsernamePassword(const RouteContext& context);
  Result<nlohmann::json> DisplayName(const RouteContext& context);
  Result<nlohmann::json> Avatar(const RouteContext& context);
  Result<nlohmann::json> Info(const RouteContext& context);

  // Held by reference, so the service has to outlive this object.
  AccountService& m_accounts;
  // The title a sign-in body is checked against; the account handlers do not use it.
  std::string m_titleId;
};

}  // namespace server
