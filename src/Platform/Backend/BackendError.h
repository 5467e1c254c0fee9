#pragma once
// A failed backend request as the game receives it: the service's numeric code, its short
// name, a readable message and the details (detail name -> messages) in the order the reply
// gave them.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/Backend/BackendErrorCode.h"

namespace platform {

struct BackendError {
  int code = static_cast<int>(BackendErrorCode::ConnectionError);
  std::string error;         // the code's name, as the service gives it
  std::string errorMessage;  // for logs; the game shows the details
  std::vector<std::pair<std::string, std::vector<std::string>>> errorDetails;
  int httpStatus = 0;  // 0 when no reply arrived

  // No usable reply: refused, timed out or cut off (`why` is for logs only).
  static BackendError Connection(std::string why);
  // The failure reply of the service; a reply that is not the service's error shape counts as
  // no usable reply.
  static BackendError FromReply(int httpStatus, std::string_view body);

  // The name of the code: the service's own, or the client's for the codes it knows.
  std::string CodeName() const;
};

}  // namespace platform
