#pragma once
// Every SQL statement of the service, by name. Statements are written once with $1, $2, ...
// placeholders; a few have a PostgreSQL form of their own (row locks). The services name the
// statement they need and never build SQL text.
#include <string>
#include <string_view>

#include "Server/Storage/Dialect.h"

namespace server {

class Statements {
 public:
  // The SQL text of `name` for `dialect`, or nullptr for an unknown name.
  static const std::string* Find(std::string_view name, Dialect dialect);
};

}  // namespace server
