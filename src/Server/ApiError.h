#pragma once
// The one shape of every failure the service answers: a numeric code the game can act on, a
// short name, a readable message and details (field name -> messages) that the game shows.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace server {

enum class ErrorCode : int {
  // Codes the game relies on.
  AccountNotFound = 1001,
  AccountAlreadyLinked = 1011,
  InsufficientFunds = 1059,
  ServiceUnavailable = 1123,
  EntityFileOperationPending = 1350,
  // Our own codes.
  MalformedJson = 4000,
  InvalidArguments = 4001,
  RouteNotFound = 4002,
  MethodNotAllowed = 4003,
  BodyTooLarge = 4004,
  InvalidTitleId = 4005,
  MalformedRequest = 4006,
  TargetTooLong = 4007,
  HeadersTooLarge = 4008,
  NotSignedIn = 4010,
  SessionExpired = 4011,
  NotYourPlayer = 4012,
  // The operator console: a role that may not make this change, a change sent without the
  // session's CSRF token.
  NotPermitted = 4013,
  CsrfTokenMissing = 4014,
  TooManyRequests = 4029,
  InvalidEmailOrPassword = 4020,
  UsernameTaken = 4021,
  InvalidServerAuthCode = 4022,
  InvalidGameServicesCredentials = 4023,
  CatalogNotFound = 4030,
  StoreNotFound = 4031,
  ItemNotFound = 4032,
  WrongPrice = 4033,
  UnknownCurrency = 4034,
  ItemAlreadyOwned = 4035,
  NotEnoughUses = 4036,
  BalanceLimitReached = 4037,
  RealMoneyNotSupported = 4038,
  FunctionNotFound = 4040,
  InvalidAmount = 4041,
  GrantTooLarge = 4042,
  GrantRateLimited = 4043,
  StatisticNotFound = 4050,
  AchievementNotFound = 4051,
  StatisticServerOnly = 4052,
  ChallengeDayClosed = 4070,
  ChallengeTapsRejected = 4071,
  ChallengeTooFast = 4072,
  InvalidFileName = 4060,
  FileNotFound = 4061,
  NoPendingUpload = 4062,
  FileTooLarge = 4063,
  Conflict = 4090,
  IdempotencyKeyReused = 4091,
  InternalError = 5000,
};

struct ApiError {
  // An answer lists at most this many detail messages and counts the rest, so a request full of
  // bad values cannot get a reply larger than itself.
  static constexpr std::size_t kMaxDetails = 20;

  ErrorCode code = ErrorCode::InternalError;
  std::string message;
  std::map<std::string, std::vector<std::string>> details;
  // Problems found beyond the kMaxDetails listed.
  std::size_t moreDetails = 0;
  // Set by storage for a busy database, a deadlock or a serialization failure: worth a retry.
  bool transient = false;
  // For 429: when the client may try again (the Retry-After header); 0 for no header.
  std::int64_t retryAfterSeconds = 0;

  // A failure with one detail entry, so the game's popup (which shows the details) says why.
  static ApiError Make(ErrorCode code, std::string message, std::string detailName = {});
  // Adds a message, or only counts it once kMaxDetails are listed.
  ApiError& Detail(const std::string& name, std::string text);
  std::size_t DetailCount() const;
};

// "AccountNotFound", "InsufficientFunds", ... : the `error` field of a failure reply.
const char* ErrorName(ErrorCode code);
// The HTTP status that goes with a code (400, 401, 403, 404, 405, 409, 413, 414, 429, 431, 503, 500).
int HttpStatusFor(ErrorCode code);

}  // namespace server
