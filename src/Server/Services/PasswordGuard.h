#pragma once
// Password work and its limits. Hashing and checking run on a small pool of their own
// (BoundedPool), so a flood of password sign-ins cannot take the memory, CPU or workers the other
// requests need; and failed e-mail sign-ins are counted per e-mail address and per client address,
// pausing that e-mail's or that address's password sign-ins once a limit is reached.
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

  // 429 (with its Retry-After) when the e-mail or the address used up its failures.
  std::optional<ApiError> Paused(const std::string& emailKey, const std::string& address) const;
  void RecordFailure(const std::string& emailKey, const std::string& address);
  void RecordSuccess(const std::string& emailKey);

  // On the pool; 429 when its queue is full.
  Result<bool> Check(const std::string& hash, const std::string& password);
  Result<std::string> Hash(const std::string& password);

 private:
  const Clock& m_clock;
  PasswordHashCost m_cost;
  mutable FailureCounter m_emailFailures;
  mutable FailureCounter m_addressFailures;
  BoundedPool m_work;
};

}  // namespace server
