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

namespace {

// `text` as comment lines of at most 100 characters.
std::string Commented(const std::string& text) {
  std::string out;
  std::string line = "#";
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    if (line.size() + 1 + word.size() > 100 && line != "#") {
      out += line + "\n";
      line = "#";
    }
    line += " " + word;
    at = end + 1;
  }
  return out + line + "\n";
}

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::string TomlConfig::Example(const CLI::App& app) {
  std::string out =
      "# pairly-server --config /etc/pairly/pairly-server.toml\n"
      "#\n"
      "# Every setting of the service, one top-level key per command-line option, named like the option\n"
      "# without its two dashes. An option given on the command line wins over this file; a key that\n"
      "# names no option is an error (a typo is not ignored). Each key below is commented out with its\n"
      "# default. A file that holds the database password (db-password, or one inside db) must be\n"
      "# owner-only (chmod 600). See docs/operations.md.\n"
      "#\n"
      "# Written by `pairly-server --print-config-example`: regenerate it when an option changes.\n";
  for (const CLI::Option* option : app.get_options()) {
    if (option->get_group().empty() || option->get_lnames().empty()) continue;  // hidden
    const std::string name = option->get_lnames().front();
    if (name == "help" || name == "config" || name == "print-config-example") continue;
    const std::string type = option->get_type_name();
    const bool text = type.rfind("TEXT", 0) == 0;
    const bool list = option->get_items_expected_max() > 1;
    std::string value = option->get_default_str();
    if (option->get_items_expected_max() == 0) {
      value = "false";  // a switch: true turns it on
    } else if (list) {
      value = "[]";
    } else if (text || value.empty()) {
      value = Quoted(value);
    }
    out += "\n" + Commented(option->get_description()) + "# " + name + " = " + value + "\n";
  }
  return out;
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
