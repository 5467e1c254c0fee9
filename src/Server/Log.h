#pragma once
// The service's own log, on standard error (standard output carries only the start-up line).
// Nothing secret is ever written to it: no passwords, tickets, codes or secrets. Messages are
// written with their control characters escaped (Utf8Text::Escape).
#include <spdlog/logger.h>

namespace server {

spdlog::logger& Log();

}  // namespace server
