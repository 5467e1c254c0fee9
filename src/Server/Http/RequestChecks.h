#pragma once
// Checks shared by several routes: the title id a client names, a player or entity id in a body
// (it must be the caller's own), and the text formats of e-mail, password, names and addresses.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "Server/ApiError.h"
#include "Server/Http/Caller.h"
#include "Server/Http/JsonArgs.h"

namespace server {

class RequestChecks {
 public:
  // A request may name the title; naming another title is refused.
  static std::optional<ApiError> Title(const nlohmann::json& body, const std::string& titleId);
  // A PlayerId in the body must be the signed-in player's own.
  static std::optional<ApiError> OwnPlayer(const nlohmann::json& body, const Caller& caller);
  // An Entity {Id, Type} in the body must be the signed-in player's own entity.
  static std::optional<ApiError> OwnEntity(const nlohmann::json& body, const Caller& caller);

  static bool ValidEmail(const std::string& email);
  static bool ValidUsername(const std::string& name);
  static bool ValidIdentifier(const std::string& text, std::size_t maxLength);
  static bool ValidUrl(const std::string& url);
  static std::size_t Utf8Length(const std::string& text);
  static bool HasControlCharacters(const std::string& text);
};

}  // namespace server
