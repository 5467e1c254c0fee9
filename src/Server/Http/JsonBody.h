#pragma once
// Parses a request body with a bound on how deeply its values nest. The parser itself does not
// recurse, but copying, comparing and writing a value does: a body nested a hundred thousand
// levels deep would exhaust a worker's stack wherever it is next copied. Nothing that deep is
// built; the body is refused as it is read.
#include <nlohmann/json.hpp>

#include <string>

#include "Server/Result.h"

namespace server {

class JsonBody {
 public:
  // Objects and arrays, the body itself included: {"a": [1]} is 2 deep.
  static constexpr int kMaxDepth = 32;

  // 4000 for text that is not JSON, 4001 for a value nested deeper than kMaxDepth.
  static Result<nlohmann::json> Parse(const std::string& text);
};

}  // namespace server
