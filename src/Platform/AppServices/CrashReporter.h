#pragma once
// The app-services SDK's crash module: once installed at the start of the program, a fatal
// signal (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) writes a readable report into the private
// folder ("crash-reports/crash-<start>-<pid>.txt": signal, stack, version, the last log
// lines) and the process then ends as the signal would have ended it.
//
// The handler only does what is safe in a signal handler: everything it writes was formatted
// at install time or is copied from fixed buffers, through a folder opened beforehand, with
// write(2), and the report appears under its name only once it is complete. It touches no
// file of the game: the player's saves are exactly as the last finished save left them.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class CrashReporter {
 public:
  static constexpr const char* FOLDER = "crash-reports";
  static constexpr const char* TOLD_FILE = "told";
  // Reports kept; the oldest go first.
  static constexpr int KEPT_REPORTS = 10;
  // Log lines kept for the report, each cut at this many bytes.
  static constexpr int KEPT_LINES = 32;
  static constexpr int LINE_BYTES = 240;

  struct Options {
    std::filesystem::path privateFolder;
    std::string version;
    std::string identifier;
  };

  // Installs the handlers (once per process; a second call changes nothing). Gives the reports
  // written since the last start, for the log ("" when there is none); `problem` says why
  // reports cannot be written, when they cannot.
  static std::string Install(const Options& options, std::string& problem);
  static bool IsInstalled();
  // Keeps `line` among the last log lines. Any thread.
  static void Remember(std::string_view line);
  // The report files in the folder, oldest first.
  static std::vector<std::filesystem::path> Reports(const std::filesystem::path& privateFolder);
};

}  // namespace platform
