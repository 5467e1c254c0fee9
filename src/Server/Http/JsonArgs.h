#pragma once
// Reads the fields of a request body with their types and limits, collecting every problem so one
// answer names all the bad fields (errorDetails: field -> messages).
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
  explicit JsonArgs(const nlohmann::json& body) : m_body(body) {}

  std::optional<std::string> String(const char* key, Need need, std::size_t maxLength = 256);
  std::optional<std::int64_t> Integer(const char* key, Need need, std::int64_t min, std::int64_t max);
  bool Bool(const char* key, bool fallback);
  const nlohmann::json* Object(const char* key, Need need);
  std::optional<std::vector<std::string>> StringList(const char* key, Need need, std::size_t maxItems,
                                                      std::size_t maxLength = 256);

  // Adds a problem found by the caller's own checks.
  void Problem(const std::string& key, std::string message);
  bool ok() const { return m_details.empty(); }
  ApiError error() const;

 private:
  const nlohmann::json* Find(const char* key, Need need);

  const nlohmann::json& m_body;
  std::map<std::string, std::vector<std::string>> m_details;
};

}  // namespace server
