#include "Server/Console/TitleConsoleRoutes.h"

#include "Server/Http/JsonArgs.h"

namespace server {

namespace {

// The replies are built in a fixed order; the router writes plain JSON.
nlohmann::json Plain(const nlohmann::ordered_json& value) { return nlohmann::json::parse(value.dump()); }

Result<nlohmann::json> Plain(const Result<nlohmann::ordered_json>& value) {
  if (!value) return value.error();
  return Plain(value.value());
}

// The seed out of the request's own text: the router's reading of the body sorts keys, and a
// title-data value sent as JSON keeps the key order it was written in.
Result<nlohmann::ordered_json> SeedOf(const ConsoleRequest& request) {
  const auto body = nlohmann::ordered_json::parse(request.http.body, nullptr, false);
  const auto seed = body.is_object() ? body.find("seed") : body.end();
  if (seed == body.end()) {
    return ApiError::Make(ErrorCode::InvalidArguments, "Send the seed as {\"seed\": {\"files\": {...}}}.", "seed");
  }
  return *seed;
}

}  // namespace

void TitleConsoleRoutes::Register(ConsoleRouter& console) {
  console.Get("/title", OperatorRole::Viewer, [this](const ConsoleRequest&) { return Plain(m_titles.Running()); });
  console.Get("/title/seed", OperatorRole::Viewer, [this](const ConsoleRequest&) { return Plain(m_titles.StoredSeed()); });
  console.Post("/title/diff", OperatorRole::Admin, [this](const ConsoleRequest& request) -> Result<nlohmann::json> {
    auto seed = SeedOf(request);
    if (!seed) return seed.error();
    return Plain(m_titles.Diff(seed.value()));
  });
  console.Post("/title/apply", OperatorRole::Admin, [this](const ConsoleRequest& request) -> Result<nlohmann::json> {
    JsonArgs args(request.body);
    const auto base = args.Integer("baseRevision", Need::Required, 0, INT64_MAX);
    const auto reason = args.String("reason", Need::Required, TitleImportService::kMaxReasonCharacters);
    if (!args.ok()) return args.error();
    auto seed = SeedOf(request);
    if (!seed) return seed.error();
    return Plain(m_titles.Apply(seed.value(), *base, request.who().name, *reason));
  });
}

}  // namespace server
