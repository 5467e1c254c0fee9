/*
 * Turns failed backend requests into BackendError values and gives their codes a name. FromReply
 * accepts a body only when it is a JSON object with an integer code; anything else goes through
 * Connection, so callers see a connection failure that still carries its HTTP status. CodeName
 * falls back from the service's own text to BackendErrorCodeName and then to the bare number.
 */
#include "Platform/Backend/BackendError.h"

#include <nlohmann/json.hpp>

namespace platform {

std::string_view BackendErrorCodeName(int code) {
  // The enum's underlying type is fixed as int, so casting an unlisted code is well defined: it
  // matches no case and reaches the empty name below. Without a default case, compilers can warn
  // when a new enumerator has no name here.
  switch (static_cast<BackendErrorCode>(code)) {
    case BackendErrorCode::Success: return "Success";
    case BackendErrorCode::Busy: return "Busy";
    case BackendErrorCode::ConnectionError: return "ConnectionError";
    case BackendErrorCode::AccountNotFound: return "AccountNotFound";
    case BackendErrorCode::AccountAlreadyLinked: return "AccountAlreadyLinked";
    case BackendErrorCode::InsufficientFunds: return "InsufficientFunds";
    case BackendErrorCode::ServiceUnavailable: return "ServiceUnavailable";
    case BackendErrorCode::EntityFileOperationPending: return "EntityFileOperationPending";
    case BackendErrorCode::SessionExpired: return "SessionExpired";
    case BackendErrorCode::Conflict: return "Conflict";
  }
  return {};
}

namespace {

// A text member of a failure reply; one of another type reads as none, as a missing one does.
std::string TextOf(const nlohmann::ordered_json& reply, const char* key) {
  const auto found = reply.find(key);
  return found != reply.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

BackendError BackendError::Connection(std::string why) {
  BackendError failure;
  failure.code = static_cast<int>(BackendErrorCode::ConnectionError);
  failure.error = "ConnectionError";
  failure.errorMessage = std::move(why);
  return failure;
}

BackendError BackendError::FromReply(int httpStatus, std::string_view body) {
  // Ordered, so the details keep the order the service wrote them in.
  const auto reply = nlohmann::ordered_json::parse(body, nullptr, false);
  // Parsing runs with exceptions off, so malformed text yields a discarded value, which is not an
  // object and takes the branch below. The code must be a JSON integer: 1059 passes, "1059" and
  // 1059.0 do not.
  const auto code = reply.is_object() ? reply.find("code") : reply.end();
  if (!reply.is_object() || code == reply.end() || !code->is_number_integer()) {
    BackendError unreadable = Connection("HTTP " + std::to_string(httpStatus) + " without a readable failure");
    // Connection leaves the status at 0, which means no reply, so it is set afterwards. A 502 with
    // an HTML body ends as code 2 with httpStatus 502.
    unreadable.httpStatus = httpStatus;
    return unreadable;
  }
  BackendError failure;
  failure.httpStatus = httpStatus;
  failure.code = code->get<int>();
  failure.error = TextOf(reply, "error");
  failure.errorMessage = TextOf(reply, "errorMessage");
  const auto details = reply.find("errorDetails");
  if (details != reply.end() && details->is_object()) {
    for (const auto& [name, messages] : details->items()) {
      std::vector<std::string> texts;
      // A single string counts as a list of one. Values of other types, and array elements that
      // are not strings, are dropped, but the detail's name is still kept, perhaps with no
      // messages.
      if (messages.is_array()) {
        for (const auto& message : messages) {
          if (message.is_string()) texts.push_back(message.get<std::string>());
        }
      } else if (messages.is_string()) {
        texts.push_back(messages.get<std::string>());
      }
      failure.errorDetails.emplace_back(name, std::move(texts));
    }
  }
  return failure;
}

std::string BackendError::CodeName() const {
  // Code 1059 without a name from the service gives "InsufficientFunds"; an unlisted 1000 gives
  // "1000".
  if (!error.empty()) return error;
  const std::string_view known = BackendErrorCodeName(code);
  return known.empty() ? std::to_string(code) : std::string(known);
}

}  // namespace platform
