#pragma once
// pairly-server --config FILE: the service's settings in a TOML file, one top-level key per
// option, named like the option without its dashes (`data-dir = "/srv/pairly"`). CLI11 applies
// them, so an option given on the command line wins over the file and a key that names no option
// is an error; toml++ reads the file, so quoting, escapes and a `#` inside a string are TOML's.
#include <CLI/CLI.hpp>

#include <istream>
#include <string>
#include <vector>

namespace pairly_server {

class TomlConfig : public CLI::ConfigTOML {
 public:
  std::vector<CLI::ConfigItem> from_config(std::istream& input) const override;

  // Why `file` may not be used, or empty: a file that holds the database password (a
  // `db-password` key, or a password inside the `db` address) must be readable by its owner alone.
  static std::string PasswordExposure(const std::string& file);

  // An example file with every setting of `app` (its options as the command line has them, the
  // hidden ones and the subcommands' aside), each with its help text and its default, commented
  // out. docs/pairly-server.toml is this text, and a test keeps the two the same.
  static std::string Example(const CLI::App& app);
};

}  // namespace pairly_server
