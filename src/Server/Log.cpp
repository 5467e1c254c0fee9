#include "Server/Log.h"

#include <nlohmann/json.hpp>
#include <spdlog/pattern_formatter.h>
#include <spdlog/details/file_helper.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "Server/LogLimiter.h"
#include "Server/Utf8Text.h"

namespace server {

namespace {

// "2026-12-24T18:55:54.963Z": UTC, so servers in different zones read alike.
std::string UtcTime(spdlog::log_clock::time_point time) {
  const auto sinceEpoch = time.time_since_epoch();
  const std::time_t seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count();
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[40];
  // tm counts years from 1900 and months from 0, so 126 and 11 print as 2026-12.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

// One line per message, its control characters escaped, so a text a client sent (a path, a
// name) cannot start a forged log line or send escape sequences to the operator's terminal.
class LineFormatter final : public spdlog::formatter {
 public:
  explicit LineFormatter(LogFormat format) : m_format(format) {}
  void format(const spdlog::details::log_msg& message, spdlog::memory_buf_t& dest) override {
    const std::string_view payload(message.payload.data(), message.payload.size());
    const spdlog::string_view_t level = spdlog::level::to_string_view(message.level);
    std::string line;
    if (m_format == LogFormat::Json) {
      // An indent of -1 keeps the object on one line, and dump escapes control characters itself.
      // The replace handler puts U+FFFD where the message is not valid UTF-8; the default handler
      // would throw from inside the logging call.
      line = nlohmann::json{{"time", UtcTime(message.time)},
                            {"level", std::string(level.data(), level.size())},
                            {"message", std::string(payload)}}
                 .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } else {
      line = UtcTime(message.time) + ' ' + std::string(level.data(), level.size()) + ' ' + Utf8Text::Escape(payload);
    }
    line += '\n';
    dest.append(line.data(), line.data() + line.size());
  }
  // spdlog clones a formatter when it hands it to several sinks, so the copy must carry the same
  // format.
  std::unique_ptr<spdlog::formatter> clone() const override { return std::make_unique<LineFormatter>(m_format); }

 private:
  LogFormat m_format;
};

// The --log-file, which SIGHUP opens again under its name: after logrotate has moved it away, the
// lines go on in a new file instead of the moved one.
class ReopenableFileSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  explicit ReopenableFileSink(std::string path) : m_path(std::move(path)), m_file(Open(m_path)) {}
  // The new file is opened before the old one is let go, so a failure leaves the log where it was.
  void Reopen() {
    auto next = Open(m_path);
    const std::lock_guard lock(mutex_);
    m_file = std::move(next);
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& message) override {
    spdlog::memory_buf_t formatted;
    formatter_->format(message, formatted);
    m_file->write(formatted);
  }
  void flush_() override { m_file->flush(); }

 private:
  static std::unique_ptr<spdlog::details::file_helper> Open(const std::string& path) {
    auto file = std::make_unique<spdlog::details::file_helper>();
    file->open(path, false);
    return file;
  }

  const std::string m_path;
  std::unique_ptr<spdlog::details::file_helper> m_file;
};

std::shared_ptr<ReopenableFileSink>& FileSink() {
  static std::shared_ptr<ReopenableFileSink> sink;
  return sink;
}

std::shared_ptr<spdlog::logger>& Logger() {
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto made = std::make_shared<spdlog::logger>("pairly-server", std::make_shared<spdlog::sinks::stderr_sink_mt>());
    made->set_level(spdlog::level::info);
    made->set_formatter(std::make_unique<LineFormatter>(LogFormat::Text));
    return made;
  }();
  return logger;
}

}  // namespace

spdlog::logger& Log() { return *Logger(); }

Status ConfigureLog(const LogSettings& settings) {
  spdlog::sink_ptr sink;
  if (settings.file.empty()) {
    sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
  } else {
    try {
      auto file = std::make_shared<ReopenableFileSink>(settings.file);
      FileSink() = file;
      sink = std::move(file);
    } catch (const spdlog::spdlog_ex& failure) {
      return ApiError::Make(ErrorCode::InvalidArguments,
                            "Cannot write the log to " + settings.file + ": " + failure.what(), "log-file");
    }
  }
  auto logger = std::make_shared<spdlog::logger>("pairly-server", std::move(sink));
  logger->set_level(settings.level);
  logger->set_formatter(std::make_unique<LineFormatter>(settings.format));
  logger->flush_on(spdlog::level::info);  // a line is readable (tail -f) as soon as it is written
  Logger() = std::move(logger);
  return Ok{};
}

Status ReopenLog() {
  const std::shared_ptr<ReopenableFileSink>& sink = FileSink();
  if (!sink) return Ok{};
  try {
    sink->Reopen();
  } catch (const spdlog::spdlog_ex& failure) {
    return ApiError::Make(ErrorCode::InternalError, std::string("Cannot open the log file again: ") + failure.what());
  }
  return Ok{};
}

void LogLimited(spdlog::level::level_enum level, std::string_view kind, const std::string& message) {
  static LogLimiter limiter(std::chrono::seconds(10));
  std::uint64_t leftOut = 0;
  if (!limiter.Allow(kind, leftOut)) return;
  // The message is passed as an argument, not as the format string, so braces in it are printed as
  // they are.
  if (leftOut == 0) return Log().log(level, "{}", message);
  Log().log(level, "{} ({} more like it in the last 10 s)", message, leftOut);
}

}  // namespace server
