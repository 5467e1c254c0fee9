/*
 * Turns record names into paths and runs the file operations on them. The methods taking a name go
 * through PathOf, which gives a path only for a plain name in a non-empty folder, and then leave
 * the work to AtomicFile or std::filesystem. A refused name reads as a missing file, while Replace
 * reports it as a problem.
 */
#include "Vastion/Hestia/Base/RecordFolder.h"

#include <system_error>

#include "Platform/Files/AtomicFile.h"

namespace vastion {
namespace {

namespace fs = std::filesystem;
using platform::AtomicFile;

}  // namespace

bool RecordFolder::IsPlainFileName(std::string_view name) {
  // The explicit length 2 keeps the NUL in the search set; a plain literal would end before it.
  return !name.empty() && name != "." && name != ".." && name.size() <= 200 &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos &&
         name.find(AtomicFile::TemporaryMark) == std::string_view::npos &&
         name.find(AtomicFile::SetAsideMark) == std::string_view::npos;
}

std::optional<fs::path> RecordFolder::PathOf(std::string_view name) const {
  if (m_folder.empty() || !IsPlainFileName(name)) return std::nullopt;
  return m_folder / name;
}

bool RecordFolder::Exists(std::string_view name) const {
  const auto path = PathOf(name);
  // `error` is read last, after symlink_status has set it; && keeps that order.
  std::error_code error;
  // A link counts as there (even a dangling one): reading refuses it and it is set aside.
  return path && fs::symlink_status(*path, error).type() != fs::file_type::not_found && !error;
}

RecordFolder::Content RecordFolder::Read(std::string_view name) const {
  const auto path = PathOf(name);
  if (!path) return {};
  auto content = AtomicFile::Read(*path);
  return Content{content.exists, std::move(content.bytes)};
}

bool RecordFolder::Replace(std::string_view name, std::string_view bytes, std::string& problem) const {
  const auto path = PathOf(name);
  if (!path) {
    problem = "no private folder, or \"" + std::string(name) + "\" is not a plain file name";
    return false;
  }
  return AtomicFile::Write(*path, bytes, problem);
}

std::optional<std::string> RecordFolder::SetAside(std::string_view name, std::string_view stamp,
                                                  std::string& problem) const {
  const auto path = PathOf(name);
  if (!path) return std::nullopt;
  return AtomicFile::SetAside(*path, stamp, problem);
}

bool RecordFolder::Remove(std::string_view name) const {
  const auto path = PathOf(name);
  std::error_code error;
  // fs::remove gives false without an error when nothing was there, which counts as success, as
  // does a refused name.
  return !path || fs::remove(*path, error) || !error;
}

void RecordFolder::RemoveLeftovers() const { AtomicFile::RemoveLeftovers(m_folder); }

}  // namespace vastion
