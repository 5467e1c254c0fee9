/*
 * Declares plain request and result structs with the conversions that carry them to and from JSON.
 * ToJson makes a request's body; nlohmann finds from_json by argument-dependent lookup, so those
 * overloads must stay in the structs' own namespace.
 */
#pragma once
// Title-wide content: title data by key (text values), title news, the server's clock.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Engine/Time/DateTime.h"

namespace platform {

struct GetTitleDataRequest {
  std::vector<std::string> Keys;  // empty: every key
};
struct GetTitleDataResult {
  std::map<std::string, std::string> Data;
};

struct GetTitleNewsRequest {
  // Sent as it stands, with no range check; an untouched request asks for 10 items.
  int Count = 10;
};
struct TitleNewsItem {
  std::string NewsId;
  // None when the reply has no Timestamp or a null one.
  std::optional<engine::DateTime> Timestamp;
  std::string Title;
  std::string Body;
};
struct GetTitleNewsResult {
  std::vector<TitleNewsItem> News;
};

struct GetServerTimeRequest {};
struct GetServerTimeResult {
  engine::DateTime Time;  // UTC
};

nlohmann::json ToJson(const GetTitleDataRequest& request);
nlohmann::json ToJson(const GetTitleNewsRequest& request);
nlohmann::json ToJson(const GetServerTimeRequest& request);

void from_json(const nlohmann::json& json, GetTitleDataResult& result);
void from_json(const nlohmann::json& json, TitleNewsItem& item);
void from_json(const nlohmann::json& json, GetTitleNewsResult& result);
void from_json(const nlohmann::json& json, GetServerTimeResult& result);

}  // namespace platform
