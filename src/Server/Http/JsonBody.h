#pragma once
// Parses a request body with a bound on how deeply its values nest. The parser itself does not
// recurse, but copying, comparing and writing a value does: a body nested a hundred thousand
// levels deep would exhaust a worker's stack wherever it is next copied. Such a body is refused
// before anything is built.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "Server/Result.h"

namespace server {

class JsonBody {
 public:
  // Objects and arrays, the body itself included: {"a": [1]} is 2 deep.
  static constexpr int kMaxDepth = 32;

  // 4000 for text that is not JSON, 4001 for a value nested deeper than kMaxDepth.
  static Result<nlohmann::json> Parse(const std::string& text);

 private:
  // One pass over the bytes, brackets inside strings skipped; exact for well-formed JSON, and
  // text that is not well-formed is refused by the parser anyway. (The parser's own callback
  // could stop at a depth too, but it rescans a container for each element it closes.)
  static bool NestsDeeperThan(std::string_view text, int limit);
};

}  // namespace server
