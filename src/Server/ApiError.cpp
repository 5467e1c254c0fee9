#include "Server/ApiError.h"

namespace server {

ApiError ApiError::Make(ErrorCode code, std::string message, std::string detailName) {
  ApiError error;
  error.code = code;
  // With no detailName the entry goes under the code's own name: Make(ErrorCode::WrongPrice, "x")
  // gives details {"WrongPrice": ["x"]}. The message is copied here because the next line moves it
  // away, so the two must stay in this order.
  error.details[detailName.empty() ? ErrorName(code) : detailName].push_back(message);
  error.message = std::move(message);
  return error;
}

ApiError& ApiError::Detail(const std::string& name, std::string text) {
  // The cap is on messages over all names, Make's own included: after Make, 19 more fit, and the
  // 20th further call raises moreDetails to 1 and drops its text.
  if (DetailCount() >= kMaxDetails) {
    ++moreDetails;
  } else {
    details[name].push_back(std::move(text));
  }
  return *this;
}

// Sums the messages afresh on each call, because one name can hold several; details.size() would
// count names only.
std::size_t ApiError::DetailCount() const {
  std::size_t count = 0;
  for (const auto& [name, messages] : details) count += messages.size();
  return count;
}

const char* ErrorName(ErrorCode code) {
  switch (code) {
    case ErrorCode::AccountNotFound: return "AccountNotFound";
    case ErrorCode::AccountAlreadyLinked: return "AccountAlreadyLinked";
    case ErrorCode::InsufficientFunds: return "InsufficientFunds";
    case ErrorCode::ServiceUnavailable: return "ServiceUnavailable";
    case ErrorCode::EntityFileOperationPending: return "EntityFileOperationPending";
    case ErrorCode::MalformedJson: return "MalformedJson";
    case ErrorCode::InvalidArguments: return "InvalidArguments";
    case ErrorCode::RouteNotFound: return "RouteNotFound";
    case ErrorCode::MethodNotAllowed: return "MethodNotAllowed";
    case ErrorCode::BodyTooLarge: return "BodyTooLarge";
    case ErrorCode::InvalidTitleId: return "InvalidTitleId";
    case ErrorCode::MalformedRequest: return "MalformedRequest";
    case ErrorCode::TargetTooLong: return "TargetTooLong";
    case ErrorCode::HeadersTooLarge: return "HeadersTooLarge";
    case ErrorCode::NotSignedIn: return "NotSignedIn";
    case ErrorCode::SessionExpired: return "SessionExpired";
    case ErrorCode::NotYourPlayer: return "NotYourPlayer";
    case ErrorCode::NotPermitted: return "NotPermitted";
    case ErrorCode::CsrfTokenMissing: return "CsrfTokenMissing";
    case ErrorCode::TooManyRequests: return "TooManyRequests";
    case ErrorCode::InvalidEmailOrPassword: return "InvalidEmailOrPassword";
    case ErrorCode::UsernameTaken: return "UsernameTaken";
    case ErrorCode::InvalidServerAuthCode: return "InvalidServerAuthCode";
    case ErrorCode::InvalidGameServicesCredentials: return "InvalidGameServicesCredentials";
    case ErrorCode::CatalogNotFound: return "CatalogNotFound";
    case ErrorCode::StoreNotFound: return "StoreNotFound";
    case ErrorCode::ItemNotFound: return "ItemNotFound";
    case ErrorCode::WrongPrice: return "WrongPrice";
    case ErrorCode::UnknownCurrency: return "UnknownCurrency";
    case ErrorCode::ItemAlreadyOwned: return "ItemAlreadyOwned";
    case ErrorCode::NotEnoughUses: return "NotEnoughUses";
    case ErrorCode::BalanceLimitReached: return "BalanceLimitReached";
    case ErrorCode::RealMoneyNotSupported: return "RealMoneyNotSupported";
    case ErrorCode::FunctionNotFound: return "FunctionNotFound";
    case ErrorCode::InvalidAmount: return "InvalidAmount";
    case ErrorCode::GrantTooLarge: return "GrantTooLarge";
    case ErrorCode::GrantRateLimited: return "GrantRateLimited";
    case ErrorCode::StatisticNotFound: return "StatisticNotFound";
    case ErrorCode::AchievementNotFound: return "AchievementNotFound";
    case ErrorCode::StatisticServerOnly: return "StatisticServerOnly";
    case ErrorCode::ChallengeDayClosed: return "ChallengeDayClosed";
    case ErrorCode::ChallengeTapsRejected: return "ChallengeTapsRejected";
    case ErrorCode::ChallengeTooFast: return "ChallengeTooFast";
    case ErrorCode::InvalidFileName: return "InvalidFileName";
    case ErrorCode::FileNotFound: return "FileNotFound";
    case ErrorCode::NoPendingUpload: return "NoPendingUpload";
    case ErrorCode::FileTooLarge: return "FileTooLarge";
    case ErrorCode::Conflict: return "Conflict";
    case ErrorCode::IdempotencyKeyReused: return "IdempotencyKeyReused";
    case ErrorCode::InternalError: return "InternalError";
  }
  return "InternalError";
}

int HttpStatusFor(ErrorCode code) {
  switch (code) {
    case ErrorCode::AccountNotFound:
    case ErrorCode::CatalogNotFound:
    case ErrorCode::StoreNotFound:
    case ErrorCode::ItemNotFound:
    case ErrorCode::RouteNotFound:
    case ErrorCode::FunctionNotFound:
    case ErrorCode::StatisticNotFound:
    case ErrorCode::AchievementNotFound:
    case ErrorCode::FileNotFound: return 404;
    case ErrorCode::NotSignedIn:
    case ErrorCode::SessionExpired:
    case ErrorCode::InvalidEmailOrPassword:
    case ErrorCode::InvalidServerAuthCode:
    case ErrorCode::InvalidGameServicesCredentials: return 401;
    case ErrorCode::NotYourPlayer:
    case ErrorCode::NotPermitted:
    case ErrorCode::CsrfTokenMissing:
    case ErrorCode::StatisticServerOnly: return 403;
    case ErrorCode::AccountAlreadyLinked:
    case ErrorCode::UsernameTaken:
    case ErrorCode::ItemAlreadyOwned:
    case ErrorCode::EntityFileOperationPending:
    case ErrorCode::IdempotencyKeyReused:
    case ErrorCode::Conflict: return 409;
    case ErrorCode::MethodNotAllowed: return 405;
    case ErrorCode::BodyTooLarge:
    case ErrorCode::FileTooLarge: return 413;
    case ErrorCode::GrantRateLimited:
    case ErrorCode::TooManyRequests: return 429;
    case ErrorCode::TargetTooLong: return 414;
    case ErrorCode::HeadersTooLarge: return 431;
    case ErrorCode::ServiceUnavailable: return 503;
    case ErrorCode::InternalError: return 500;
    default: return 400;
  }
}

}  // namespace server
