#include "Server/Http/JsonBody.h"

namespace server {

Result<nlohmann::json> JsonBody::Parse(const std::string& text) {
  if (text.empty()) return nlohmann::json::object();
  bool tooDeep = false;
  // `depth` counts the containers around the one that starts; refusing to keep it stops the
  // parser from building anything below.
  const auto bound = [&tooDeep](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    const bool opens =
        event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start;
    if (opens && depth >= kMaxDepth) tooDeep = true;
    return !tooDeep;
  };
  nlohmann::json body = nlohmann::json::parse(text, bound, false);
  if (tooDeep) {
    return ApiError::Make(ErrorCode::InvalidArguments,
                          "The request body nests values deeper than " + std::to_string(kMaxDepth) + " levels.",
                          "body");
  }
  if (body.is_discarded()) {
    return ApiError::Make(ErrorCode::MalformedJson, "The request body is not valid JSON.", "body");
  }
  return body;
}

}  // namespace server
