#pragma once
// Password work and its limits. Hashing and checking run on a small pool of their own
// (BoundedPool), so a flood of password sign-ins cannot take the memory, CPU or workers the other
// requests need; and failed e-mail sign-ins are counted per (e-mail, client address) and per
// client address, pausing that pair's or that address's password sign-ins once a limit is
// reached, and per e-mail over all addresses, slowing (never stopping) that e-mail's sign-ins, so
// a guesser cannot lock an account's owner out. The client address is the real client's (see
// TrustedProxies), not a load balancer's.
#include <optional>
#include <string>

#include "Server/Clock.h"
#include "Server/Result.h"
#include "Server/Services/BoundedPool.h"
#include "Server/Services/Crypto.h"
#include "Server/Services/FailureCounter.h"
#include "Server/Services/PasswordLimits.h"

namespace server {

class PasswordGuard {
 public:
  PasswordGuard(const Clock& clock, PasswordHashCost cost, PasswordLimits limits);

  // 429 (with its Retry-After) when the pair or the address used up its failures, or the e-mail is
  // slowed and its next attempt is not due; else the attempt may go on (and takes the e-mail's turn).
  std::optional<ApiError> Paused(const std::string& emailKey, const std::string& address);
  void RecordFailure(const std::string& emailKey, const std::string& address);
  void RecordSuccess(const std::string& emailKey, const std::string& address);
  // How long the e-mail's password sign-ins wait from the address that waits longest (0: none
  // waits), and an operator's lifting of every address's wait and the e-mail's slowing.
  std::int64_t WaitMs(const std::string& emailKey);
  void Unlock(const std::string& emailKey);

  // On the pool; 429 when its queue is full.
  Result<bool> Check(const std::string& hash, const std::string& password);
  Result<std::string> Hash(const std::string& password);

 private:
  const Clock& m_clock;
  PasswordHashCost m_cost;
  static std::string PairKey(const std::string& emailKey, const std::string& address);

  FailureCounter m_pairFailures;
  FailureCounter m_addressFailures;
  FailureCounter m_accountFailures;
  BoundedPool m_work;
};

}  // namespace server
