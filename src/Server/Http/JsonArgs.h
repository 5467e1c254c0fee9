#pragma once
// Reads the fields of a request body with their types and limits, collecting every problem so one
// answer names the bad fields (errorDetails: field -> messages; see ApiError::kMaxDetails).
// Lengths are counted in characters (UTF-8 code points).
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Server/ApiError.h"

namespace server {

enum class Need { Required, Optional };

class JsonArgs {
 public:
  explicit JsonArgs(const nlohmann::json& body);

  // Free text (a password, a reason): any characters.
  std::optional<std::string> String(const char* key, Need need, std::size_t maxLength = 256);
  // A name or an id: no control characters, which would cut it short or make two names look alike.
  std::optional<std::string> Name(const char* key, Need need, std::size_t maxLength = 256);
  std::optional<std::int64_t> Integer(const char* key, Need need, std::int64_t min, std::int64_t max);
  bool Bool(const char* key, bool fallback);
  const nlohmann::json* Object(const char* key, Need need);
  std::optional<std::vector<std::string>> StringList(const char* key, Need need, std::size_t maxItems,
                                                      std::size_t maxLength = 256);
  // A list of names or ids, none with control characters.
  std::optional<std::vector<std::string>> NameList(const char* key, Need need, std::size_t maxItems,
                                                    std::size_t maxLength = 256);

  // Adds a problem found by the caller's own checks.
  void Problem(const std::string& key, std::string message);
  bool ok() const { return m_error.details.empty(); }
  ApiError error() const { return m_error; }

 private:
  const nlohmann::json* Find(const char* key, Need need);

  const nlohmann::json& m_body;
  ApiError m_error;
};

}  // namespace server
