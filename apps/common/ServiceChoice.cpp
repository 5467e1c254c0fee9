#include "ServiceChoice.h"

#include <cstdlib>
#include <fstream>
#include <optional>

#include "Platform/Backend/HttpConnection.h"

namespace pairly {
namespace {

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The value of `key = value` in the file (the last one written); nothing when the file or the key is missing.
std::optional<std::string> ReadSetting(const std::string& file, const std::string& key, std::string& problem) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  std::optional<std::string> value;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string text = Trimmed(line);
    if (text.empty() || text.front() == '#') continue;
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos) {
      problem = file + ":" + std::to_string(number) + ": expected `name = value`, not `" + text + "`";
      return std::nullopt;
    }
    if (Trimmed(text.substr(0, equals)) == key) value = Trimmed(text.substr(equals + 1));
  }
  return value;
}

ServiceChoice Checked(std::string url, std::string from) {
  ServiceChoice choice{std::move(url), std::move(from), {}};
  if (const std::string refusal = platform::HttpAddress::Refusal(choice.url); !refusal.empty()) {
    choice.error = "the game service address (" + choice.from + ") is refused: " + refusal;
  }
  return choice;
}

}  // namespace

std::string UserSettingsFile() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config) + "/pairly/pairly.conf";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/pairly/pairly.conf";
  return {};
}

ServiceChoice ChooseService(const std::string& commandLine, const std::vector<std::string>& files) {
  if (!commandLine.empty()) return Checked(commandLine, "--backend");
  for (const std::string& file : files) {
    if (file.empty()) continue;
    std::string problem;
    const auto backend = ReadSetting(file, "backend", problem);
    if (!problem.empty()) return {{}, file, problem};
    if (!backend || backend->empty()) continue;
    if (*backend == "embedded") return {{}, file, {}};
    return Checked(*backend, file);
  }
  return {};
}

}  // namespace pairly
