// The browser's form of the crash module: the page's uncaught errors (window.onerror, a
// rejected promise nobody handled) and the module's aborts write the same report as a fatal
// signal does on the desktop — header, what went wrong, the stack the browser gives, the last
// log lines — into the private folder (IndexedDB), whole under its name, and flush it at once.
// The page writes it (page.js): after an abort the module's code cannot run, but its memory,
// where the log lines are kept, can still be read.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <ctime>

#include "Platform/AppServices/CrashReporter.h"
#include "Platform/Files/AtomicFile.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view ReportPrefix = "crash-";
constexpr std::string_view ReportSuffix = ".txt";
constexpr std::string_view PartialSuffix = ".partial";

struct LogRing {
  char lines[CrashReporter::KEPT_LINES][CrashReporter::LINE_BYTES] = {};
  std::atomic<unsigned> next{0};
};
LogRing g_ring;
std::atomic<bool> g_installed{false};

extern "C" void pairly_crash_install(const char* header, const char* reportPath, const char* lines, const unsigned* next,
                                     int keptLines, int lineBytes);

bool IsReportName(const std::string& name) {
  return name.size() > ReportPrefix.size() + ReportSuffix.size() && name.starts_with(ReportPrefix) &&
         name.ends_with(ReportSuffix);
}

// The reports not told yet, for the log; keeps the newest ones only.
std::string TellAndTrim(const fs::path& folder, std::vector<fs::path> reports) {
  const fs::path toldFile = folder / CrashReporter::TOLD_FILE;
  const AtomicFile::Content told = AtomicFile::Read(toldFile);
  const std::string lastTold = told.bytes.value_or("");
  std::string notice;
  int untold = 0;
  for (const fs::path& report : reports) {
    if (report.filename().string() > lastTold) {
      ++untold;
      notice = report.string();
    }
  }
  std::error_code ignored;
  while (reports.size() > static_cast<std::size_t>(CrashReporter::KEPT_REPORTS)) {
    fs::remove(reports.front(), ignored);
    reports.erase(reports.begin());
  }
  if (untold == 0) return {};
  std::string problem;
  AtomicFile::Write(toldFile, reports.back().filename().string(), problem);
  return (untold == 1 ? "the last run ended in a crash; its report is " : "earlier runs ended in crashes; the latest report is ") +
         notice;
}

std::string Stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace

std::vector<fs::path> CrashReporter::Reports(const fs::path& privateFolder) {
  std::vector<fs::path> reports;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(privateFolder / FOLDER, error)) {
    if (entry.is_regular_file() && IsReportName(entry.path().filename().string())) reports.push_back(entry.path());
  }
  std::sort(reports.begin(), reports.end());
  return reports;
}

std::string CrashReporter::Install(const Options& options, std::string& problem) {
  if (g_installed.exchange(true)) return {};
  const fs::path folder = options.privateFolder / FOLDER;
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    problem = "crash reports cannot be written to " + folder.string() + ": " + error.message();
    return {};
  }
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (entry.path().extension() == PartialSuffix) fs::remove(entry.path(), error);
  }
  const std::string notice = TellAndTrim(folder, Reports(options.privateFolder));
  const std::string stamp = Stamp();
  // One page load is one run; the browser gives no process id: the start second tells runs apart.
  const std::string run = std::to_string(static_cast<unsigned>(std::time(nullptr)) % 100000u);
  const std::string name = std::string(ReportPrefix) + stamp + "-" + run + std::string(ReportSuffix);
  const std::string header = "Pairly crash report\nversion: " + options.version + "\npackage: " + options.identifier +
                             "\nstarted: " + stamp + "\nprocess: browser page\n";
  pairly_crash_install(header.c_str(), (folder / name).c_str(), &g_ring.lines[0][0],
                       reinterpret_cast<const unsigned*>(&g_ring.next), KEPT_LINES, LINE_BYTES);
  return notice;
}

bool CrashReporter::IsInstalled() { return g_installed.load(); }

void CrashReporter::Remember(std::string_view line) {
  const unsigned slot = g_ring.next.load() % static_cast<unsigned>(KEPT_LINES);
  char* out = g_ring.lines[slot];
  const std::size_t length = std::min(line.size(), static_cast<std::size_t>(LINE_BYTES - 1));
  std::memcpy(out, line.data(), length);
  out[length] = '\0';
  g_ring.next.fetch_add(1);
}

}  // namespace platform
