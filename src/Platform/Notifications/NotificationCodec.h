#pragma once
// The schedule file's text: a JSON object with the channels and the pending notifications,
// fire times as milliseconds since the Unix epoch (UTC), so the file means the same instant
// whatever the machine's time zone is when it is read again.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Notifications/ScheduledNotification.h"

namespace platform {

class NotificationCodec {
 public:
  static std::string Encode(const NotificationState& state);

  struct Decoded {
    NotificationState state;
    // What could not be read: the whole text when `state` is empty for that reason, or each
    // entry left out. Empty when the text was read whole.
    std::vector<std::string> problems;
  };
  static Decoded Decode(std::string_view text);
};

}  // namespace platform
