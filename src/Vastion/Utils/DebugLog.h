#pragma once
// Debug log lines: written only in debuggable builds, each starting with its component's
// prefix. Never pass a password or a sign-in code.
#include <functional>
#include <string>
#include <string_view>

namespace vastion {

class DebugLog {
 public:
  static void Write(std::string_view line);
  // Where lines go (standard error by default); tests look at them here.
  static inline std::function<void(std::string_view)> sink;
};

// An unreadable file, a failed save: written in every build, since a player's data is involved.
void WarningLog(std::string_view line);

}  // namespace vastion
