#include "Vastion/Hestia/Base/RecordFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace vastion {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view TemporaryMark = ".partial-";
constexpr std::string_view SetAsideMark = ".unreadable-";
// No device file comes near this; a bigger one is not ours.
constexpr off_t LargestFile = 64 * 1024 * 1024;

class UniqueFd {
 public:
  explicit UniqueFd(int fd) : m_fd(fd) {}
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { Close(); }
  int get() const { return m_fd; }
  explicit operator bool() const { return m_fd >= 0; }
  // Closing can report a late write error, so a save checks it.
  bool Close() {
    const int fd = m_fd;
    m_fd = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int m_fd;
};

std::string Failure(std::string_view what, const fs::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool ReadAll(int fd, std::string& out) {
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    out.append(buffer, static_cast<std::size_t>(got));
    if (out.size() > static_cast<std::size_t>(LargestFile)) return false;
  }
}

// The rename is only durable once the folder's own entry list is on disk.
bool SyncFolder(const fs::path& folder) {
  const UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return fd && ::fsync(fd.get()) == 0;
}

}  // namespace

bool RecordFolder::IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.size() <= 200 &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos &&
         name.find(TemporaryMark) == std::string_view::npos && name.find(SetAsideMark) == std::string_view::npos;
}

std::optional<fs::path> RecordFolder::PathOf(std::string_view name) const {
  if (m_folder.empty() || !IsPlainFileName(name)) return std::nullopt;
  return m_folder / name;
}

bool RecordFolder::Exists(std::string_view name) const {
  const auto path = PathOf(name);
  std::error_code error;
  return path && fs::exists(*path, error);
}

RecordFolder::Content RecordFolder::Read(std::string_view name) const {
  const auto path = PathOf(name);
  if (!path) return {};
  UniqueFd fd(::open(path->c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) {
    // Anything but absence means the file is there and cannot be read.
    return Content{errno != ENOENT && errno != ENOTDIR, std::nullopt};
  }
  struct stat status {};
  std::string bytes;
  if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > LargestFile ||
      !ReadAll(fd.get(), bytes)) {
    return Content{true, std::nullopt};
  }
  return Content{true, std::move(bytes)};
}

bool RecordFolder::Replace(std::string_view name, std::string_view bytes, std::string& problem) const {
  const auto path = PathOf(name);
  if (!path) {
    problem = "no private folder, or \"" + std::string(name) + "\" is not a plain file name";
    return false;
  }
  std::error_code error;
  fs::create_directories(m_folder, error);
  std::string temporary = path->string() + std::string(TemporaryMark) + "XXXXXX";
  UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!fd) {
    problem = Failure("cannot create a file in", m_folder);
    return false;
  }
  if (!WriteAll(fd.get(), bytes) || ::fsync(fd.get()) != 0 || !fd.Close()) {
    problem = Failure("cannot write", temporary);
    ::unlink(temporary.c_str());
    return false;
  }
  if (::rename(temporary.c_str(), path->c_str()) != 0) {
    problem = Failure("cannot replace", *path);
    ::unlink(temporary.c_str());
    return false;
  }
  if (!SyncFolder(m_folder)) {
    problem = Failure("cannot flush", m_folder);
    return false;
  }
  return true;
}

std::optional<std::string> RecordFolder::SetAside(std::string_view name, std::string_view stamp,
                                                  std::string& problem) const {
  const auto path = PathOf(name);
  if (!path) return std::nullopt;
  const std::string base = std::string(name) + std::string(SetAsideMark) + std::string(stamp);
  std::string aside = base;
  std::error_code error;
  for (int attempt = 2; fs::exists(m_folder / aside, error); ++attempt) aside = base + "-" + std::to_string(attempt);
  if (::rename(path->c_str(), (m_folder / aside).c_str()) != 0) {
    problem = Failure("cannot move aside", *path);
    return std::nullopt;
  }
  SyncFolder(m_folder);
  return aside;
}

bool RecordFolder::Remove(std::string_view name) const {
  const auto path = PathOf(name);
  std::error_code error;
  return !path || fs::remove(*path, error) || !error;
}

void RecordFolder::RemoveLeftovers() const {
  std::error_code error;
  if (m_folder.empty() || !fs::is_directory(m_folder, error)) return;
  std::error_code removeError;
  for (fs::directory_iterator entry(m_folder, error), end; !error && entry != end; entry.increment(error)) {
    if (entry->path().filename().string().find(TemporaryMark) != std::string::npos)
      fs::remove(entry->path(), removeError);
  }
}

}  // namespace vastion
