#include "Server/Seed/SeedBundle.h"

namespace server {

namespace {

ApiError BundleProblem(const std::string& what) {
  return ApiError::Make(ErrorCode::InvalidArguments, "Seed: " + what, "seed");
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

Result<std::vector<TitleDocument>> SeedBundle::Read(const std::string& text) {
  // Bounded in depth like every request body: a value nested without end would exhaust the stack
  // wherever it is next copied.
  constexpr int kMaxDepth = 64;
  bool tooDeep = false;
  const auto bundle = nlohmann::ordered_json::parse(
      text, [&](int depth, nlohmann::ordered_json::parse_event_t, nlohmann::ordered_json&) {
        if (depth > kMaxDepth) tooDeep = true;
        return !tooDeep;
      }, false);
  if (tooDeep) return BundleProblem("the upload nests deeper than " + std::to_string(kMaxDepth) + " levels");
  if (bundle.is_discarded()) return BundleProblem("the upload is not valid JSON");
  return Read(bundle);
}

Result<std::vector<TitleDocument>> SeedBundle::Read(const nlohmann::ordered_json& bundle) {
  const auto files = bundle.is_object() ? bundle.find("files") : bundle.end();
  if (files == bundle.end() || !files->is_object()) {
    return BundleProblem("the upload holds no seed: {\"files\": {\"grants.json\": ..., \"catalogs/NAME.json\": ...}}");
  }
  SeedFiles texts;
  for (const auto& [path, content] : files->items()) {
    if (content.is_string()) {
      texts[path] = content.get<std::string>();
    } else if (EndsWith(path, ".json")) {
      texts[path] = content.dump(2);
    } else {
      return BundleProblem(path + " must be given as text");
    }
  }
  return SeedImporter::FromFiles(texts, "the upload");
}

nlohmann::ordered_json SeedBundle::Write(const std::vector<TitleDocument>& documents) {
  nlohmann::ordered_json files = nlohmann::ordered_json::object();
  for (const TitleDocument& document : documents) {
    std::string path;
    if (document.kind == "catalog") {
      path = "catalogs/" + document.name + ".json";
    } else if (document.kind == "store") {
      path = "stores/" + document.name + ".json";
    } else if (document.kind == "titledata") {
      // Stored compact from a .json file; any other text came from a .txt file as it was.
      const auto value = nlohmann::ordered_json::parse(document.body, nullptr, false);
      const bool fromJson = !value.is_discarded() && value.dump() == document.body;
      path = "titledata/" + document.name + (fromJson ? ".json" : ".txt");
    } else {
      path = document.kind + ".json";
    }
    files[path] = document.body;
  }
  return {{"files", files}};
}

}  // namespace server
