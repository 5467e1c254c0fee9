#pragma once
// Values that travel between the services and a database: null, a 64-bit integer, text or bytes.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace server {

struct Bytes {
  std::string data;  // raw bytes; std::string keeps copies cheap and conversions simple
};

using DbValue = std::variant<std::monostate, std::int64_t, std::string, Bytes>;
using DbParams = std::vector<DbValue>;

}  // namespace server
