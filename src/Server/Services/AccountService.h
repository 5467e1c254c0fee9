#pragma once
// Accounts and the ways into them: device id, custom id, e-mail and password, and the
// game-services server auth code; linking a game-services account and adding a user name and
// password to the signed-in account; display name, avatar and account information. Password
// work and its limits are PasswordGuard's.
#include <nlohmann/json.hpp>

#include <string>

#include "Server/Clock.h"
#include "Server/Result.h"
#include "Server/Seed/TitleConfigHolder.h"
#include "Server/Services/Crypto.h"
#include "Server/Services/GameServicesIdentity.h"
#include "Server/Services/PasswordGuard.h"
#include "Server/Services/PasswordLimits.h"
#include "Server/Services/SessionService.h"
#include "Server/Services/WalletService.h"
#include "Server/Storage/DbPool.h"

namespace server {

// How an account is found: the kind of credential and its value.
enum class CredentialKind { Device, Custom, Email, GameServices };

struct SignInResult {
  std::string playerId;
  std::string entityId;
  std::string sessionTicket;
  std::int64_t ticketExpiresAtMs = 0;
  bool newlyCreated = false;
  std::int64_t lastLoginMs = 0;  // before this sign-in; 0 for a new account
  nlohmann::json ToJson() const;
};

class AccountService {
 public:
  struct Dependencies {
    DbPool& pool;
    const Clock& clock;
    TitleConfigHolder& config;
    const WalletService& wallet;
    const SessionService& sessions;
    const GameServicesIdentity& gameServices;
    PasswordHashCost passwordCost;
    PasswordLimits passwordLimits;
  };
  explicit AccountService(Dependencies dependencies);

  // `address` is the client's, kept with the player's recent sign-ins (see RecordSignIn).
  Result<SignInResult> SignInWithId(CredentialKind kind, const std::string& id, bool createAccount,
                                    const std::string& address = {});
  // `address` is the client's; too many failures for it or for the e-mail answer 429.
  Result<SignInResult> SignInWithEmail(const std::string& email, const std::string& password,
                                       const std::string& address);
  Result<SignInResult> SignInWithServerAuthCode(const std::string& code, bool createAccount,
                                                const std::string& address = {});
  Status LinkGameServices(const std::string& playerId, const std::string& code);
  Status AddUsernamePassword(const std::string& playerId, const std::string& username, const std::string& email,
                             const std::string& password);
  Status SetDisplayName(const std::string& playerId, const std::string& name);
  Status SetAvatarUrl(const std::string& playerId, const std::string& url);
  Result<nlohmann::json> AccountInfo(const std::string& playerId);

  static std::string NormalizeEmail(const std::string& email);

  // The operator console's view of the password limits for an e-mail: how long its sign-ins wait
  // (0: they do not), and lifting that wait.
  std::int64_t EmailSignInWaitMs(const std::string& email);
  void UnlockEmailSignIn(const std::string& email);
  static constexpr std::int64_t kSignInsKeptMs = 30LL * 24 * 60 * 60 * 1000;

 private:
  // Finds the account of a credential, or makes one when allowed, and opens a session; all in
  // the caller's transaction.
  Result<SignInResult> SignInLocked(DbConnection& db, const char* kind, const std::string& credential,
                                    bool createAccount, const std::string& address);
  Result<SignInResult> OpenSession(DbConnection& db, const std::string& playerId, bool created, const char* kind,
                                   const std::string& address);
  // A row in the player's recent sign-ins (a month of them is kept); `outcome` "signed in" or why refused.
  Status RecordSignIn(DbConnection& db, const std::string& playerId, const char* kind, const std::string& address,
                      const char* outcome);
  Dependencies m;
  PasswordGuard m_passwords;
};

}  // namespace server
