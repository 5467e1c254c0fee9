#include "Server/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>

namespace server {

spdlog::logger& Log() {
  static const std::shared_ptr<spdlog::logger> logger = [] {
    auto made = std::make_shared<spdlog::logger>("pairly-server", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    made->set_level(spdlog::level::info);
    return made;
  }();
  return *logger;
}

}  // namespace server
