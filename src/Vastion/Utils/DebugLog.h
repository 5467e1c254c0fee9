#pragma once
// Debug log lines: written only in debuggable builds, each starting with its component's
// prefix. Never pass a password or a sign-in code. Every line written is also kept among the
// last lines a crash report shows.
#include <functional>
#include <string>
#include <string_view>

#include "Vastion/GameSettings.h"

namespace vastion {

class DebugLog {
 public:
  static void Write(std::string_view line);
  // Where lines go (standard error by default); tests look at them here.
  static inline std::function<void(std::string_view)> sink;
  // Whether lines are written: the build's switch. Tests of a component's lines turn it on.
  static inline bool enabled = GameSettings::DEBUGABLE_BUILD;
};

// An unreadable file, a failed save: written in every build, since a player's data is involved.
void WarningLog(std::string_view line);

}  // namespace vastion
