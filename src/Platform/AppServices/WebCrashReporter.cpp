// The browser's form of the crash module: the page's uncaught errors (window.onerror, a
// rejected promise nobody handled) and the module's aborts write the same report as a fatal
// signal does on the desktop — header, what went wrong, the stack the browser gives, the last
// log lines — into the private folder (IndexedDB), whole under its name, and flush it at once.
// The page writes it (page.js): after an abort the module's code cannot run, but its memory,
// where the log lines are kept, can still be read.
#include <atomic>
#include <ctime>

#include "Platform/AppServices/CrashReporter.h"
#include "Platform/AppServices/CrashReportFolder.h"
#include "Platform/Files/AtomicFile.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using crashreports::g_logRing;

std::atomic<bool> g_installed{false};

extern "C" void pairly_crash_install(const char* header, const char* reportPath, const char* lines, const unsigned* next,
                                     int keptLines, int lineBytes);

}  // namespace

std::string CrashReporter::Install(const Options& options, std::string& problem) {
  if (g_installed.exchange(true)) return {};
  const fs::path folder = options.privateFolder / FOLDER;
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    problem = "crash reports cannot be written to " + folder.string() + ": " + error.message();
    return {};
  }
  const std::string notice = crashreports::Tidy(options.privateFolder);
  const std::string stamp = crashreports::Stamp();
  // One page load is one run; the browser gives no process id: the start second tells runs apart.
  const std::string run = std::to_string(static_cast<unsigned>(std::time(nullptr)) % 100000u);
  const std::string name = crashreports::ReportName(stamp, run);
  const std::string header = crashreports::Header(options, stamp, "browser page");
  pairly_crash_install(header.c_str(), (folder / name).c_str(), &g_logRing.lines[0][0],
                       reinterpret_cast<const unsigned*>(&g_logRing.next), KEPT_LINES, LINE_BYTES);
  return notice;
}

bool CrashReporter::IsInstalled() { return g_installed.load(); }

}  // namespace platform
