#pragma once
// The device's unique identifier: made once per data folder and kept beside the game's files
// (".device-id"), as a phone keeps its own. It is the device account's sign-in, so it is kept
// like every record: written whole and atomically, never through a link, and a file that is
// there but holds no identifier is moved aside and said so, never silently replaced.
#include <filesystem>
#include <string>
#include <string_view>

namespace pairly {

class DeviceIdentity {
 public:
  static constexpr const char* FILE_NAME = ".device-id";

  // The identifier kept in `dataDir`, or a new one (then kept there). Damage is logged.
  static std::string Obtain(const std::filesystem::path& dataDir);
  // 32 lowercase hexadecimal digits.
  static bool IsIdentifier(std::string_view text);

 private:
  static std::string Make();
};

}  // namespace pairly
