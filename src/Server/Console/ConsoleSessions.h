#pragma once
// Operators' sign-ins and sessions. A session's token is 256 random bits sent once in the cookie
// and stored only as its SHA-256 hash; it ends after the idle time without a request and after its
// lifetime in any case. The CSRF token a page sends with every change is derived from the session
// token, so it is bound to that session and is never stored. Wrong passwords are limited as
// players' are (PasswordGuard: per name and address, per address, and slowed per name).
#include <optional>
#include <string>

#include "Server/Clock.h"
#include "Server/Console/ConsoleSettings.h"
#include "Server/Console/OperatorRole.h"
#include "Server/Result.h"
#include "Server/Services/PasswordGuard.h"
#include "Server/Storage/DbPool.h"

namespace server {

struct ConsoleSession {
  Operator who;
  std::string token;      // the cookie's value
  std::string csrfToken;  // what changing requests must send in X-CSRF-Token
};

class ConsoleSessions {
 public:
  ConsoleSessions(DbPool& pool, const Clock& clock, const ConsoleSettings& settings, PasswordHashCost cost,
                  PasswordLimits limits);

  // 401 for an unknown name or a wrong password alike; 429 once the attempts are used up.
  Result<ConsoleSession> SignIn(const std::string& name, const std::string& password, const std::string& address);
  // The session of a cookie's token, or 401 (none, ended, or its operator removed).
  Result<ConsoleSession> Find(const std::string& token);
  Status SignOut(const std::string& token);

  static std::string CsrfFor(const std::string& token);
  // Compares in time independent of where the two differ.
  static bool SameToken(const std::string& a, const std::string& b);

 private:
  DbPool& m_pool;
  const Clock& m_clock;
  const ConsoleSettings& m_settings;
  PasswordGuard m_passwords;
};

}  // namespace server
