#include "SeedCopy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace pairly_test {

std::string CopyShippedSeed(const std::string& folder) {
  const std::string seed = folder + "/seed";
  std::error_code failed;
  std::filesystem::copy(PAIRLY_TITLE_SEED_DIR, seed, std::filesystem::copy_options::recursive, failed);
  EXPECT_FALSE(failed) << failed.message();
  return seed;
}

void EditSeedJson(const std::string& seed, const std::string& file, const std::function<void(nlohmann::json&)>& change) {
  const std::string path = seed + "/" + file;
  nlohmann::json value;
  {
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    value = nlohmann::json::parse(in);
  }
  change(value);
  std::ofstream(path) << value.dump(2);
}

}  // namespace pairly_test
