#pragma once
// The error codes of the game-backend service that callers act on. The service answers others
// too (its own codes for bad input and the like); they travel as their plain number.
#include <string_view>

namespace platform {

enum class BackendErrorCode : int {
  Success = 0,
  // Never answered by the service: the request status while a request is in flight.
  Busy = 1,
  // Raised by this client library when no usable reply arrives (refused, timed out, cut off).
  ConnectionError = 2,
  AccountNotFound = 1001,
  AccountAlreadyLinked = 1011,
  InsufficientFunds = 1059,
  ServiceUnavailable = 1123,
  EntityFileOperationPending = 1350,
  SessionExpired = 4011,
  // A clash with a concurrent request inside the service: worth sending again.
  Conflict = 4090,
};

// So that `m_status != 0` and `error.code == BackendErrorCode::AccountNotFound` read naturally.
constexpr bool operator==(BackendErrorCode code, int value) { return static_cast<int>(code) == value; }

// "AccountNotFound", "ConnectionError", ...; empty for a code not listed above.
std::string_view BackendErrorCodeName(int code);

}  // namespace platform
