#pragma once
// A console request as its handler sees it: the signed-in operator, the query's fields (GET) or
// the JSON body (POST).
#include <nlohmann/json.hpp>

#include <map>
#include <string>

#include "Server/Console/ConsoleSessions.h"
#include "Server/Http/HttpRequest.h"

namespace server {

struct ConsoleRequest {
  const HttpRequest& http;
  const ConsoleSession& session;
  const nlohmann::json& body;  // an object; empty for GET
  const std::map<std::string, std::string>& query;

  const Operator& who() const { return session.who; }
  // The query field, or `fallback` when it is absent.
  std::string Query(const std::string& name, const std::string& fallback = {}) const {
    const auto found = query.find(name);
    return found == query.end() ? fallback : found->second;
  }
};

}  // namespace server
