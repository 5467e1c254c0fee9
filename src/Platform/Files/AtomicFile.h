#pragma once
// Every file the game keeps is read and written here, the same way: a write goes to a
// temporary file beside the old one, is flushed to disk, renamed over the old one, and the
// folder is flushed, so a process killed at any moment leaves the old file or the new one,
// never a mix. Nothing goes through a symbolic link: a read of a link is refused and a write
// replaces the link itself, never the file it points to. Every step is checked, and a failure
// says what failed and why.
//
//   std::string problem;
//   if (!platform::AtomicFile::Write(folder / "lsds.cfg", bytes, problem)) Warn(problem);
//   auto content = platform::AtomicFile::Read(folder / "lsds.cfg");
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class AtomicFile {
 public:
  // The infix of the temporary file a write makes beside its target.
  static constexpr std::string_view TemporaryMark = ".partial-";
  // The infix of a file moved out of the way because it could not be read.
  static constexpr std::string_view SetAsideMark = ".unreadable-";
  // No file the game keeps comes near this; a bigger one is not ours.
  static constexpr std::size_t LargestFile = 64 * 1024 * 1024;

  struct Content {
    bool exists = false;
    // None when something is there but cannot be read as a plain file: a link, a folder, a
    // file without read permission, one larger than the limit, or a failed read.
    std::optional<std::string> bytes;
  };
  static Content Read(const std::filesystem::path& path, std::size_t largest = LargestFile);

  // What a write does when the file already exists.
  enum class Existing { Replace, Keep };
  // Writes `bytes` as `path` (mode 0600, the folder made when missing). With Existing::Keep
  // a file already there is left as it is and the write counts as done, so two writers of
  // the same new file agree on one of them. On failure the old file is left as it was.
  static bool Write(const std::filesystem::path& path, std::string_view bytes, std::string& problem,
                    Existing existing = Existing::Replace);

  // Renames `path` (whatever it is) to "<path>.unreadable-<stamp>", with a number added when
  // that name is taken, and gives the new file name.
  static std::optional<std::string> SetAside(const std::filesystem::path& path, std::string_view stamp,
                                             std::string& problem);
  // The current UTC time as a set-aside stamp, "20240312T100000Z".
  static std::string UtcStamp();

  // Deletes the temporary files of writes that were cut short in `folder`.
  static void RemoveLeftovers(const std::filesystem::path& folder);
};

}  // namespace platform
