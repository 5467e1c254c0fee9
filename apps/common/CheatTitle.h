#pragma once
// The title a cheat build's service serves: the shipped title seed with its grant rules those
// of a cheat-enabled title ("CheatsEnabled"), so that the cheats menu's larger grants pass.
// The shipped seed itself is never changed: a cheat-enabled title only ever exists as a copy.
#include <string>

namespace pairly {

struct CheatTitle {
  std::string folder;  // the copy's seed folder; empty when it could not be written
  std::string error;
};

// Copies the seed folder `seedDir` into `folder` (replacing an older copy there) and enables
// the cheat grants in the copy's grants.json.
CheatTitle WriteCheatTitle(const std::string& seedDir, const std::string& folder);

}  // namespace pairly
