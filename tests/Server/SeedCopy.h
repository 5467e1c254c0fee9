#pragma once
// A copy of the shipped title seed that a test changes before the server starts, for rules the
// shipped title does not exercise (a bundle holding a durable item, a cheat-enabled title, ...).
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace pairly_test {

// Copies content/title into `folder`/seed and returns the copy's path.
std::string CopyShippedSeed(const std::string& folder);
// Reads a JSON file of the copy, lets `change` edit it, and writes it back.
void EditSeedJson(const std::string& seed, const std::string& file, const std::function<void(nlohmann::json&)>& change);

}  // namespace pairly_test
