#include "GameFiles.h"

#include <filesystem>
#include <system_error>

namespace pairly {
namespace {

namespace fs = std::filesystem;

// The installed layout under a data folder (<prefix>/share/pairly).
GameFiles Installed(const fs::path& data) {
  return {(data / "content").string(), (data / "content-generated").string(), (data / "pairly.conf").string(),
          (data / "web").string(), (data / "console").string()};
}

bool Holds(const GameFiles& files) {
  std::error_code error;
  return fs::is_regular_file(fs::path(files.content) / "settings" / "gamesettings.json", error);
}

fs::path ProgramFolder() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : program.parent_path();
}

bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return !a.empty() && fs::equivalent(a, b, error);
}

}  // namespace

GameFiles FindGameFiles() {
  const GameFiles build{PAIRLY_BUILD_CONTENT_DIR, PAIRLY_BUILD_GENERATED_DIR, {}, PAIRLY_BUILD_WEB_DIR,
                         PAIRLY_BUILD_CONSOLE_DIR};
  const fs::path here = ProgramFolder();
  if (SameFolder(here, PAIRLY_BUILD_BIN_DIR)) return build;
  if (!here.empty()) {
    const GameFiles beside = Installed(here.parent_path() / PAIRLY_INSTALL_DATA_SUBDIR);
    if (Holds(beside)) return beside;
  }
  const GameFiles configured = Installed(PAIRLY_INSTALL_DATA_DIR);
  if (Holds(configured)) return configured;
  return build;
}

}  // namespace pairly
