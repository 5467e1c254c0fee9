#include "Platform/Files/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <system_error>

#include "Platform/Files/UniqueFd.h"

#ifdef __EMSCRIPTEN__
// The page's: saves the private folder to IndexedDB now, on the page's own thread (page.js).
extern "C" void pairly_files_changed();
#endif

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string Failure(std::string_view what, const fs::path& path, int error) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(error);
}

// write() may take fewer bytes than asked, so the loop sends the rest: if 4 of 10 bytes are taken,
// the next round sends the last 6. An interrupted call is simply repeated.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool ReadAll(int fd, std::string& out, std::size_t largest) {
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    out.append(buffer, static_cast<std::size_t>(got));
    // Checked here as well because the file can grow after Read() looked at its size; `out` passes
    // `largest` by at most one buffer before the read is given up.
    if (out.size() > largest) return false;
  }
}

fs::path FolderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

// A rename or link is only durable once the folder's own entry list is on disk.
bool SyncFolder(const fs::path& folder) {
  const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return fd && ::fsync(fd.get()) == 0;
}

bool IsThere(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

}  // namespace

AtomicFile::Content AtomicFile::Read(const fs::path& path, std::size_t largest) {
  // O_NOFOLLOW makes the open fail when `path` itself is a link. O_NONBLOCK keeps a FIFO from
  // holding up the open until a writer comes; the S_ISREG test below then refuses it.
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (!fd) {
    // Anything but absence means something is there and cannot be read.
    return Content{errno != ENOENT && errno != ENOTDIR, std::nullopt};
  }
  struct stat status {};
  std::string bytes;
  if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
      static_cast<std::size_t>(status.st_size) > largest || !ReadAll(fd.get(), bytes, largest)) {
    return Content{true, std::nullopt};
  }
  return Content{true, std::move(bytes)};
}

bool AtomicFile::Write(const fs::path& path, std::string_view bytes, std::string& problem, Existing existing) {
  const fs::path folder = FolderOf(path);
  std::error_code ignored;
  fs::create_directories(folder, ignored);
  std::string temporary = path.string() + std::string(TemporaryMark) + "XXXXXX";
  UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!fd) {
    problem = Failure("cannot create a file in", folder, errno);
    return false;
  }
  if (!WriteAll(fd.get(), bytes) || ::fsync(fd.get()) != 0 || !fd.Close()) {
    problem = Failure("cannot write", temporary, errno);
    ::unlink(temporary.c_str());
    return false;
  }
  // A link never replaces what is there; a rename replaces a link itself, not its target.
  const bool placed = existing == Existing::Keep
                          ? ::link(temporary.c_str(), path.c_str()) == 0 || errno == EEXIST
                          : ::rename(temporary.c_str(), path.c_str()) == 0;
  const int placeError = errno;
  if (!placed || existing == Existing::Keep) ::unlink(temporary.c_str());
  if (!placed) {
    problem = Failure("cannot replace", path, placeError);
    return false;
  }
  if (!SyncFolder(folder)) {
    problem = Failure("cannot flush", folder, errno);
    return false;
  }
#ifdef __EMSCRIPTEN__
  // In the browser the folder is a copy in memory until the page saves it: saved at once, a
  // change survives a reload or a closed tab that follows it straight away.
  pairly_files_changed();
#endif
  return true;
}

std::optional<std::string> AtomicFile::SetAside(const fs::path& path, std::string_view stamp, std::string& problem) {
  const std::string base = path.filename().string() + std::string(SetAsideMark) + std::string(stamp);
  const fs::path folder = FolderOf(path);
  std::string aside = base;
  // Takes the first free name: base, then base-2, base-3 and so on.
  for (int attempt = 2; IsThere(folder / aside); ++attempt) aside = base + "-" + std::to_string(attempt);
  if (::rename(path.c_str(), (folder / aside).c_str()) != 0) {
    problem = Failure("cannot move aside", path, errno);
    return std::nullopt;
  }
  SyncFolder(folder);
  return aside;
}

std::string AtomicFile::UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  ::gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

// Must not run while a Write() into `folder` is under way: its temporary file carries the mark too
// and would be gone before the rename.
void AtomicFile::RemoveLeftovers(const fs::path& folder) {
  std::error_code error;
  if (folder.empty() || !fs::is_directory(folder, error)) return;
  std::error_code removeError;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    if (entry->path().filename().string().find(TemporaryMark) != std::string::npos)
      fs::remove(entry->path(), removeError);
  }
}

}  // namespace platform
