#include "CheatTitle.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace pairly {
namespace {

namespace fs = std::filesystem;

CheatTitle Failed(const std::string& why) { return {{}, "cannot write the cheat build's title: " + why}; }

}  // namespace

CheatTitle WriteCheatTitle(const std::string& seedDir, const std::string& folder) {
  std::error_code error;
  fs::remove_all(folder, error);
  fs::create_directories(folder, error);
  if (error) return Failed(folder + ": " + error.message());
  fs::copy(seedDir, folder, fs::copy_options::recursive, error);
  if (error) return Failed("copying " + seedDir + ": " + error.message());
  const fs::path grants = fs::path(folder) / "grants.json";
  std::ifstream in(grants);
  nlohmann::json rules = nlohmann::json::parse(in, nullptr, false);
  in.close();
  if (!rules.is_object()) return Failed(grants.string() + " is not a JSON object");
  rules["CheatsEnabled"] = true;
  std::ofstream out(grants, std::ios::trunc);
  out << rules.dump(2) << '\n';
  out.close();
  if (!out) return Failed("writing " + grants.string());
  return {folder, {}};
}

}  // namespace pairly
