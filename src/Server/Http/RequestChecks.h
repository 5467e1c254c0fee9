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
  // A PlayerId or an Entity {Id, Type} in `body` must be the signed-in player's own: the ticket
  // alone decides whose data a request touches, and a request naming someone else is refused
  // rather than quietly served for the caller.
  static std::optional<ApiError> NamesOnlyTheCaller(const nlohmann::json& body, const Caller& caller);

  static bool ValidEmail(const std::string& email);
  static bool ValidUsername(const std::string& name);
  static bool ValidIdentifier(const std::string& text, std::size_t maxLength);
  static bool ValidUrl(const std::string& url);
  // A player-data key: 1 to kMaxDataKeyCharacters characters of UTF-8, no control characters.
  static bool ValidDataKey(const std::string& key);
  static constexpr std::size_t kMaxDataKeyCharacters = 64;

 private:
  static std::optional<ApiError> OwnPlayer(const nlohmann::json& body, const Caller& caller);
  static std::optional<ApiError> OwnEntity(const nlohmann::json& body, const Caller& caller);
};

}  // namespace server
