#pragma once
// The folder the device files live in, with the file operations that keep them safe: a save
// replaces a file whole and atomically (a process killed at any moment leaves the old file or
// the new one, never a mix), and a file that cannot be read is moved aside, not overwritten.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vastion {

class RecordFolder {
 public:
  explicit RecordFolder(std::filesystem::path folder) : m_folder(std::move(folder)) {}

  struct Content {
    bool exists = false;
    std::optional<std::string> bytes;  // none when the file exists but could not be read
  };

  // Whether `name` is a plain file name this folder will hold: no path separator, not "." or
  // "..", and none of the suffixes used for temporary and set-aside files.
  static bool IsPlainFileName(std::string_view name);

  const std::filesystem::path& path() const { return m_folder; }
  bool Exists(std::string_view name) const;
  Content Read(std::string_view name) const;
  // Writes a temporary file beside the old one, flushes it to disk, renames it over the old
  // one and flushes the folder. On failure the old file is left as it was.
  bool Replace(std::string_view name, std::string_view bytes, std::string& problem) const;
  // Renames `name` to "<name>.unreadable-<stamp>" (a number added when that is taken) and
  // gives the new name.
  std::optional<std::string> SetAside(std::string_view name, std::string_view stamp, std::string& problem) const;
  // Deletes `name` if it exists; false only when it exists and could not be deleted.
  bool Remove(std::string_view name) const;
  // Deletes the temporary files of saves that were cut short.
  void RemoveLeftovers() const;

 private:
  std::optional<std::filesystem::path> PathOf(std::string_view name) const;

  std::filesystem::path m_folder;
};

}  // namespace vastion
