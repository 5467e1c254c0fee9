/*
 * The readers look a key up through Find, check its type, then its limits, and return the value or
 * record a problem under that key. They do not stop the request: a caller reads all its fields,
 * tests ok() once, and only then dereferences the results. An optional field that is absent gives
 * an empty result without a problem, so emptiness alone does not mean failure. The body is held by
 * reference and must outlive the JsonArgs.
 */
#include "Server/Http/JsonArgs.h"

#include "Server/Utf8Text.h"

namespace server {

namespace {

bool Longer(const std::string& text, std::size_t maxLength) {
  // Cheap first: no text of at most maxLength characters has more than four bytes per character.
  if (text.size() <= maxLength) return false;
  // With maxLength 256, a text of 1025 bytes is too long whatever it holds; only 257 to 1024 bytes
  // need counting.
  if (text.size() > maxLength * 4) return true;
  // Where CodePoints gives no count, the byte length stands in for it, and as that is already
  // above maxLength here, the text is refused.
  return Utf8Text::CodePoints(text).value_or(text.size()) > maxLength;
}

}  // namespace

JsonArgs::JsonArgs(const nlohmann::json& body) : m_body(body) {
  // Code and message are set in advance; ok() looks only at the details, so this does not count as
  // a problem yet.
  m_error.code = ErrorCode::InvalidArguments;
  m_error.message = "The request has invalid arguments.";
}

const nlohmann::json* JsonArgs::Find(const char* key, Need need) {
  const auto found = m_body.find(key);
  // An explicit null counts as absent. A body that is not an object has no keys to find, so its
  // required fields are reported as missing instead of throwing.
  if (found == m_body.end() || found->is_null()) {
    if (need == Need::Required) Problem(key, std::string(key) + " is required.");
    return nullptr;
  }
  // Points into the body, so it is valid only while the body lives unchanged.
  return &*found;
}

std::optional<std::string> JsonArgs::String(const char* key, Need need, std::size_t maxLength) {
  const nlohmann::json* value = Find(key, need);
  if (value == nullptr) return std::nullopt;
  if (!value->is_string()) {
    Problem(key, std::string(key) + " must be a text.");
    return std::nullopt;
  }
  const auto& text = value->get_ref<const std::string&>();
  if (Longer(text, maxLength)) {
    Problem(key, std::string(key) + " is longer than " + std::to_string(maxLength) + " characters.");
    return std::nullopt;
  }
  return text;
}

std::optional<std::string> JsonArgs::Name(const char* key, Need need, std::size_t maxLength) {
  auto text = String(key, need, maxLength);
  if (text && Utf8Text::HasControlCharacters(*text)) {
    Problem(key, std::string(key) + " must not hold control characters.");
    return std::nullopt;
  }
  return text;
}

std::optional<std::int64_t> JsonArgs::Integer(const char* key, Need need, std::int64_t min, std::int64_t max) {
  const nlohmann::json* value = Find(key, need);
  if (value == nullptr) return std::nullopt;
  // Signed and unsigned whole numbers pass; 5.0 is stored as floating point and is refused.
  if (!value->is_number_integer()) {
    Problem(key, std::string(key) + " must be a whole number.");
    return std::nullopt;
  }
  // Unsigned values above the signed range read as out of range, not as negative numbers.
  if (value->is_number_unsigned() && value->get<std::uint64_t>() > static_cast<std::uint64_t>(max)) {
    Problem(key, std::string(key) + " must be at most " + std::to_string(max) + ".");
    return std::nullopt;
  }
  const auto number = value->get<std::int64_t>();
  if (number < min || number > max) {
    Problem(key, std::string(key) + " must be between " + std::to_string(min) + " and " + std::to_string(max) + ".");
    return std::nullopt;
  }
  return number;
}

bool JsonArgs::Bool(const char* key, bool fallback) {
  const nlohmann::json* value = Find(key, Need::Optional);
  if (value == nullptr) return fallback;
  if (!value->is_boolean()) {
    Problem(key, std::string(key) + " must be true or false.");
    // A wrong type gives the fallback too, but leaves a problem behind, so only ok() tells it from
    // an absent field.
    return fallback;
  }
  return value->get<bool>();
}

const nlohmann::json* JsonArgs::Object(const char* key, Need need) {
  const nlohmann::json* value = Find(key, need);
  if (value == nullptr) return nullptr;
  if (!value->is_object()) {
    Problem(key, std::string(key) + " must be an object.");
    return nullptr;
  }
  return value;
}

std::optional<std::vector<std::string>> JsonArgs::StringList(const char* key, Need need, std::size_t maxItems,
                                                             std::size_t maxLength) {
  const nlohmann::json* value = Find(key, need);
  if (value == nullptr) return std::nullopt;
  // The item count is tested before anything is copied. An empty list passes.
  if (!value->is_array() || value->size() > maxItems) {
    Problem(key, std::string(key) + " must be a list of at most " + std::to_string(maxItems) + " texts.");
    return std::nullopt;
  }
  std::vector<std::string> items;
  for (const auto& entry : *value) {
    if (!entry.is_string() || Longer(entry.get_ref<const std::string&>(), maxLength)) {
      Problem(key, std::string(key) + " must hold texts of at most " + std::to_string(maxLength) + " characters.");
      // The first bad entry ends the reading, so a long list of bad entries adds one problem, not
      // one for each.
      return std::nullopt;
    }
    items.push_back(entry.get<std::string>());
  }
  return items;
}

std::optional<std::vector<std::string>> JsonArgs::NameList(const char* key, Need need, std::size_t maxItems,
                                                           std::size_t maxLength) {
  auto items = StringList(key, need, maxItems, maxLength);
  // Either the list is absent or StringList has recorded why it failed; no second problem is
  // added.
  if (!items) return items;
  for (const std::string& item : *items) {
    if (Utf8Text::HasControlCharacters(item)) {
      Problem(key, std::string(key) + " must not hold control characters.");
      return std::nullopt;
    }
  }
  return items;
}

void JsonArgs::Problem(const std::string& key, std::string message) { m_error.Detail(key, std::move(message)); }

}  // namespace server
