/*
 * Checks how deeply a body's text nests, then parses it. An empty body reads as an empty object,
 * so a route whose fields are all optional can be called without one.
 */
#include "Server/Http/JsonBody.h"

namespace server {

bool JsonBody::NestsDeeperThan(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (inString) {
      if (c == '\\') {
        ++at;  // the escaped character, which may be a quote
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      // Tested as a bracket opens: with a limit of 2, {"a": [[1]]} stops at its third bracket.
      if (++depth > limit) return true;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return false;
}

Result<nlohmann::json> JsonBody::Parse(const std::string& text) {
  if (text.empty()) return nlohmann::json::object();
  if (NestsDeeperThan(text, kMaxDepth)) {
    return ApiError::Make(ErrorCode::InvalidArguments,
                          "The request body nests values deeper than " + std::to_string(kMaxDepth) + " levels.",
                          "body");
  }
  // The false turns exceptions off; bad text comes back as a discarded value instead.
  nlohmann::json body = nlohmann::json::parse(text, nullptr, false);
  if (body.is_discarded()) {
    return ApiError::Make(ErrorCode::MalformedJson, "The request body is not valid JSON.", "body");
  }
  return body;
}

}  // namespace server
