#include "Server/Log.h"

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include "Server/LogLimiter.h"
#include "Server/Utf8Text.h"

namespace server {

namespace {

// Writes each message with its control characters escaped, so a text a client sent (a path, a
// name) cannot start a forged log line or send escape sequences to the operator's terminal.
class EscapingFormatter final : public spdlog::formatter {
 public:
  void format(const spdlog::details::log_msg& message, spdlog::memory_buf_t& dest) override {
    const std::string escaped = Utf8Text::Escape(std::string_view(message.payload.data(), message.payload.size()));
    spdlog::details::log_msg safe = message;
    safe.payload = spdlog::string_view_t(escaped.data(), escaped.size());
    m_pattern.format(safe, dest);
  }
  std::unique_ptr<spdlog::formatter> clone() const override { return std::make_unique<EscapingFormatter>(); }

 private:
  spdlog::pattern_formatter m_pattern;
};

}  // namespace

spdlog::logger& Log() {
  static const std::shared_ptr<spdlog::logger> logger = [] {
    auto made = std::make_shared<spdlog::logger>("pairly-server", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    made->set_level(spdlog::level::info);
    made->set_formatter(std::make_unique<EscapingFormatter>());
    return made;
  }();
  return *logger;
}

void LogLimited(spdlog::level::level_enum level, std::string_view kind, const std::string& message) {
  static LogLimiter limiter(std::chrono::seconds(10));
  std::uint64_t leftOut = 0;
  if (!limiter.Allow(kind, leftOut)) return;
  if (leftOut == 0) return Log().log(level, "{}", message);
  Log().log(level, "{} ({} more like it in the last 10 s)", message, leftOut);
}

}  // namespace server
