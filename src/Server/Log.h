#pragma once
// The service's own log, on standard error (standard output carries only the start-up line).
// Nothing secret is ever written to it: no passwords, tickets, codes or secrets. Messages are
// written with their control characters escaped (Utf8Text::Escape).
#include <spdlog/logger.h>

#include <string>
#include <string_view>

namespace server {

spdlog::logger& Log();

// Writes `message` unless a line of the same `kind` was written in the last 10 seconds; the next
// one written says how many were left out. For failures that repeat with every request or
// attempt (see LogLimiter).
void LogLimited(spdlog::level::level_enum level, std::string_view kind, const std::string& message);

}  // namespace server
