#pragma once
// A title seed as one JSON document, for sending it over HTTP: {"files": {path: content}}, each
// path as in the seed folder ("grants.json", "catalogs/MainCatalog.json", "titledata/Key.txt"),
// each content the file's text or, for a .json file, the JSON value itself. Read, it goes through
// the same checks as a folder (SeedImporter::FromFiles); the stored title can be written back in
// this form, so an operator edits what runs rather than starting from nothing.
#include <nlohmann/json.hpp>

#include <vector>

#include "Server/Result.h"
#include "Server/Seed/SeedImporter.h"
#include "Server/Seed/TitleConfig.h"

namespace server {

class SeedBundle {
 public:
  // Parsed here, in written key order: the key order of a title-data value given as JSON is the
  // order the game reads.
  static Result<std::vector<TitleDocument>> Read(const std::string& text);
  static Result<std::vector<TitleDocument>> Read(const nlohmann::ordered_json& bundle);
  // The documents as a bundle that reads back as the same documents.
  static nlohmann::ordered_json Write(const std::vector<TitleDocument>& documents);
};

}  // namespace server
