#pragma once
// The embedded service's SQLite file in the player's folder, looked at before the service
// opens it. A file that is there but is no sound database (cut short, overwritten, unreadable,
// a folder, or the half-made file a full disk leaves) would keep the service from starting, or
// fail its queries later, on every start: it is moved aside as "pairly.db.unreadable-<UTC
// time>" (with its journal files) and said so, and the service starts on a new one. The
// player's progress is not lost with it: the device keeps its copy and first loading sends it
// to the new account.
#include <filesystem>
#include <optional>
#include <string>

namespace pairly {

class EmbeddedDatabase {
 public:
  explicit EmbeddedDatabase(std::filesystem::path file) : m_file(std::move(file)) {}

  // Nothing there, or a database whose every page reads back sound; otherwise why not.
  bool IsSound(std::string& why) const;
  // Moves the file and its journal files aside; gives the file's new name, or none (with the
  // reason) when it could not be moved.
  std::optional<std::string> SetAside(std::string& problem) const;

 private:
  std::filesystem::path m_file;
};

}  // namespace pairly
