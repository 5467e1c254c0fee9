// The progress record's JSON text (kept in the player record and online), as SaveManager reads
// it. A text that reads must write a text that reads to the same text again.
#include <cstdint>

#include "FuzzInput.h"
#include "Scripts/Managers/SaveManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::FuzzInput input(data, size);
  const auto record = pairly::SaveManager::FromJson(input.Rest());
  if (!record) return 0;
  const std::string written = pairly::SaveManager::ToJson(*record);
  const auto again = pairly::SaveManager::FromJson(written);
  if (!again) fuzz::Broken("the written progress does not read");
  if (pairly::SaveManager::ToJson(*again) != written) fuzz::Broken("the progress changes on reading it back");
  return 0;
}
