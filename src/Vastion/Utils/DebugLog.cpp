/*
 * Hands a line to the crash reporter first and then to its output; with debug lines switched off
 * Write does neither, while WarningLog never looks at that switch.
 */
#include "Vastion/Utils/DebugLog.h"

#include <iostream>

#include "Platform/AppServices/CrashReporter.h"

namespace vastion {

void DebugLog::Write(std::string_view line) {
  if (!enabled) return;
  platform::CrashReporter::Remember(line);
  if (sink) {
    sink(line);
  } else {
    std::cerr << line << '\n';
  }
}

void WarningLog(std::string_view line) {
  platform::CrashReporter::Remember(std::string("warning: ") + std::string(line));
  std::cerr << "warning: " << line << '\n';
}

}  // namespace vastion
