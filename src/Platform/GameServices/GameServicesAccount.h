#pragma once
// The player's game-services account on this desktop: its id and secret, kept in a folder of
// its own (by default inside the device's private folder, so each device signs in its own
// player, as each phone does; several device folders given the same folder sign in as the
// same account). The secret is sealed with the folder's key store, and the file is written
// whole and atomically, like every file the game keeps.
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class GameServicesAccount {
 public:
  static constexpr const char* FILE_NAME = "account.json";
  static constexpr const char* KEYSTORE_FOLDER = "keystore";

  std::string accountId;
  std::string secret;

  // The account kept in `folder`; none when there is none yet. A file that is there but
  // cannot be read (damaged, sealed by another key) is moved aside and said in `problem`, so
  // the next sign-in makes a new account rather than failing for ever.
  static std::optional<GameServicesAccount> Load(const std::filesystem::path& folder, std::string& problem);
  // Keeps this account in `folder` (made when missing); false, with `problem`, when it cannot.
  bool Save(const std::filesystem::path& folder, std::string& problem) const;
};

}  // namespace platform
