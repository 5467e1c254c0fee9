#pragma once
// The crash reports' folder, kept alike by the desktop's and the browser's crash module: the
// reports' names, the next start's notice of the ones not told yet, the newest few kept, and the
// last log lines a report ends with.
#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>

#include "Platform/AppServices/CrashReporter.h"

namespace platform::crashreports {

constexpr std::string_view ReportPrefix = "crash-";
constexpr std::string_view ReportSuffix = ".txt";
constexpr std::string_view PartialSuffix = ".partial";

// In the crash folder of `privateFolder` (which must exist): drops the reports a second crash cut
// short, keeps the newest ones, and gives the line that tells of those not told yet (or none).
std::string Tidy(const std::filesystem::path& privateFolder);
// The time now in UTC, as report names carry it ("20270104T202152Z").
std::string Stamp();
// A report's name, for the run started at `stamp` and told apart by `run` (the process id).
std::string ReportName(const std::string& stamp, const std::string& run);
// The lines a report starts with; `process` says which run wrote it.
std::string Header(const CrashReporter::Options& options, const std::string& stamp, const std::string& process);

// The last log lines (CrashReporter::Remember), read as they lie in memory by what writes the
// report: the signal handler on the desktop, the page after the module aborted in the browser.
struct LogRing {
  char lines[CrashReporter::KEPT_LINES][CrashReporter::LINE_BYTES] = {};
  std::atomic<unsigned> next{0};
};
extern LogRing g_logRing;

}  // namespace platform::crashreports
