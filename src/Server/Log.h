#pragma once
// The service's own log, on standard error by default (standard output carries the start-up and
// stop lines too, which the log also gets). One line per event with its UTC time and level, as text or as JSON lines.
// Nothing secret is ever written to it: no passwords, tickets, codes or secrets. Messages are
// written with their control characters escaped (Utf8Text::Escape), so one event is one line.
#include <spdlog/logger.h>

#include <string>
#include <string_view>

#include "Server/Result.h"

namespace server {

spdlog::logger& Log();

enum class LogFormat { Text, Json };

struct LogSettings {
  LogFormat format = LogFormat::Text;
  spdlog::level::level_enum level = spdlog::level::info;
  std::string file;  // empty: standard error; else appended to
};

// Before the service starts (it replaces where and how Log() writes).
Status ConfigureLog(const LogSettings& settings);

// Opens the --log-file again by its name (after a rotation moved it); nothing when the log goes
// to standard error. On failure the log goes on in the file it had.
Status ReopenLog();

// Writes `message` unless a line of the same `kind` was written in the last 10 seconds; the next
// one written says how many were left out. For failures that repeat with every request or
// attempt (see LogLimiter).
void LogLimited(spdlog::level::level_enum level, std::string_view kind, const std::string& message);

}  // namespace server
