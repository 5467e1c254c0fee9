#include "Vastion/Utils/DebugLog.h"

#include <iostream>

#include "Vastion/GameSettings.h"

namespace vastion {

void DebugLog::Write(std::string_view line) {
  if (!GameSettings::DEBUGABLE_BUILD) return;
  if (sink) {
    sink(line);
  } else {
    std::cerr << line << '\n';
  }
}

void WarningLog(std::string_view line) { std::cerr << "warning: " << line << '\n'; }

}  // namespace vastion
