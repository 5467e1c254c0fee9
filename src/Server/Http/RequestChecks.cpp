/*
 * Stateless checks on request bodies and text fields. The body checks return an ApiError to send
 * back, or nothing when the request may go on; the text checks return a plain bool.
 * NamesOnlyTheCaller joins the player and entity checks and reports the first that fails.
 */
#include "Server/Http/RequestChecks.h"

#include <algorithm>
#include <cctype>

#include "Server/Utf8Text.h"

namespace server {

std::optional<ApiError> RequestChecks::Title(const nlohmann::json& body, const std::string& titleId) {
  // A missing or null TitleId passes; a value of another JSON type is refused like a wrong title.
  const auto found = body.find("TitleId");
  if (found == body.end() || found->is_null()) return std::nullopt;
  if (!found->is_string() || found->get<std::string>() != titleId) {
    return ApiError::Make(ErrorCode::InvalidTitleId, "This service serves the title " + titleId + ".", "TitleId");
  }
  return std::nullopt;
}

std::optional<ApiError> RequestChecks::NamesOnlyTheCaller(const nlohmann::json& body, const Caller& caller) {
  if (auto other = OwnPlayer(body, caller)) return other;
  return OwnEntity(body, caller);
}

std::optional<ApiError> RequestChecks::OwnPlayer(const nlohmann::json& body, const Caller& caller) {
  const auto found = body.find("PlayerId");
  if (found == body.end() || found->is_null()) return std::nullopt;
  if (!found->is_string() || found->get<std::string>() != caller.playerId) {
    return ApiError::Make(ErrorCode::NotYourPlayer, "A request may only name the signed-in player.", "PlayerId");
  }
  return std::nullopt;
}

std::optional<ApiError> RequestChecks::OwnEntity(const nlohmann::json& body, const Caller& caller) {
  const auto found = body.find("Entity");
  if (found == body.end() || found->is_null()) return std::nullopt;
  const ApiError notYours =
      ApiError::Make(ErrorCode::NotYourPlayer, "A request may only name the signed-in player's entity.", "Entity");
  if (!found->is_object()) return notYours;
  // Once an Entity is given, its Id is required and must be a string. Type may be left out, but
  // when present it must be the string "player", so even a null Type is refused.
  const auto id = found->find("Id");
  if (id == found->end() || !id->is_string() || id->get<std::string>() != caller.entityId) return notYours;
  const auto type = found->find("Type");
  if (type != found->end() && !(type->is_string() && type->get<std::string>() == "player")) {
    return notYours;
  }
  return std::nullopt;
}

bool RequestChecks::ValidEmail(const std::string& email) {
  const std::size_t at = email.find('@');
  if (email.size() < 3 || email.size() > 254 || at == 0 || at == std::string::npos) return false;
  if (email.find('@', at + 1) != std::string::npos) return false;
  const std::string domain = email.substr(at + 1);
  const std::size_t dot = domain.find('.');
  if (dot == 0 || dot == std::string::npos || domain.back() == '.') return false;
  return email.find(' ') == std::string::npos && !Utf8Text::HasControlCharacters(email);
}

bool RequestChecks::ValidIdentifier(const std::string& text, std::size_t maxLength) {
  if (text.empty() || text.size() > maxLength) return false;
  return std::all_of(text.begin(), text.end(), [](char c) {
    // The cast matters: std::isalnum is undefined for negative values, which a plain char can hold
    // for bytes above 127.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
  });
}

bool RequestChecks::ValidUsername(const std::string& name) { return name.size() >= 3 && ValidIdentifier(name, 20); }

bool RequestChecks::ValidUrl(const std::string& url) {
  // rfind with position 0 can match only at the start, which makes it a prefix test.
  const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  return scheme && url.size() <= 512 && url.find(' ') == std::string::npos && !Utf8Text::HasControlCharacters(url);
}

bool RequestChecks::ValidDataKey(const std::string& key) {
  // The limit counts code points, not bytes: 64 two-byte letters take 128 bytes and still fit. A
  // key for which no count comes back is refused.
  const auto characters = Utf8Text::CodePoints(key);
  return characters && *characters >= 1 && *characters <= kMaxDataKeyCharacters && !Utf8Text::HasControlCharacters(key);
}

}  // namespace server
