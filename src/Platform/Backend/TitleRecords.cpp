/*
 * Builds the JSON bodies of the title-wide requests and fills results from the replies. Data and
 * news may be absent, which leaves the result as it was, while the server's time is required.
 */
#include "Platform/Backend/TitleRecords.h"

#include <stdexcept>

#include "Platform/Backend/RecordJson.h"

namespace platform {

nlohmann::json ToJson(const GetTitleDataRequest& request) {
  nlohmann::json body = nlohmann::json::object();
  if (!request.Keys.empty()) body["Keys"] = request.Keys;
  return body;
}

nlohmann::json ToJson(const GetTitleNewsRequest& request) { return {{"Count", request.Count}}; }

nlohmann::json ToJson(const GetServerTimeRequest&) { return nlohmann::json::object(); }

// A null Data is skipped, but a null inside it throws, because each entry must be a string: {"a":
// null} fails the whole read and leaves result.Data unchanged.
void from_json(const nlohmann::json& json, GetTitleDataResult& result) { recordjson::Read(json, "Data", result.Data); }

void from_json(const nlohmann::json& json, TitleNewsItem& item) {
  recordjson::Read(json, "NewsId", item.NewsId);
  recordjson::ReadTime(json, "Timestamp", item.Timestamp);
  recordjson::Read(json, "Title", item.Title);
  recordjson::Read(json, "Body", item.Body);
}

// The vector conversion calls the TitleNewsItem from_json above for each entry.
void from_json(const nlohmann::json& json, GetTitleNewsResult& result) { recordjson::Read(json, "News", result.News); }

void from_json(const nlohmann::json& json, GetServerTimeResult& result) {
  const auto time = BackendTime::Parse(json.at("Time").get<std::string>());
  // A reply without a readable time is no reply: the caller would set a clock from it.
  if (!time) throw std::invalid_argument("Time is not a date-time");
  result.Time = *time;
}

}  // namespace platform
