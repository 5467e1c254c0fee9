#include "TomlConfig.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>

#include <toml++/toml.h>

namespace pairly_server {

namespace {

toml::table Parse(std::istream& input, const std::string& name) {
  try {
    return toml::parse(input, name);
  } catch (const toml::parse_error& error) {
    const auto& at = error.source().begin;
    throw CLI::ConfigError(name + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " +
                           std::string(error.description()));
  }
}

// One value as the option would take it on the command line.
std::string AsArgument(const std::string& key, const toml::node& value) {
  if (const auto* text = value.as_string()) return text->get();
  if (const auto* number = value.as_integer()) return std::to_string(number->get());
  if (const auto* flag = value.as_boolean()) return flag->get() ? "true" : "false";
  if (const auto* real = value.as_floating_point()) return std::to_string(real->get());
  throw CLI::ConfigError(key + ": a setting is a string, a number or true/false");
}

// postgresql://user:secret@host/db, or a key=value address with password=.
bool NamesAPassword(const std::string& address) {
  const std::size_t scheme = address.find("://");
  if (scheme != std::string::npos) {
    const std::size_t at = address.find('@', scheme);
    const std::size_t colon = address.find(':', scheme + 3);
    return at != std::string::npos && colon != std::string::npos && colon < at;
  }
  return address.find("password") != std::string::npos;
}

}  // namespace

std::vector<CLI::ConfigItem> TomlConfig::from_config(std::istream& input) const {
  const toml::table table = Parse(input, "the configuration file");
  std::vector<CLI::ConfigItem> items;
  for (const auto& [key, value] : table) {
    const std::string name(key.str());
    if (value.is_table()) throw CLI::ConfigError("[" + name + "] is not a setting: settings are top-level keys");
    CLI::ConfigItem item;
    item.name = name;
    if (const auto* list = value.as_array()) {
      for (const toml::node& element : *list) item.inputs.push_back(AsArgument(name, element));
    } else {
      item.inputs.push_back(AsArgument(name, value));
    }
    items.push_back(std::move(item));
  }
  return items;
}

std::string TomlConfig::PasswordExposure(const std::string& file) {
  std::ifstream input(file);
  if (!input) return {};  // CLI11 has already said the file cannot be read
  const toml::table table = Parse(input, file);
  const auto* address = table["db"].as_string();
  const bool holdsPassword = table.contains("db-password") || (address && NamesAPassword(address->get()));
  if (!holdsPassword) return {};
  struct stat status {};
  if (stat(file.c_str(), &status) != 0) return {};
  if ((status.st_mode & 077) == 0) return {};
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
  return file + " holds the database password but other users may read it (mode " + mode +
         "); make it owner-only (chmod 600) or take the password out of it";
}

}  // namespace pairly_server
