#include "Platform/AppServices/CrashReportFolder.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

#include "Platform/Files/AtomicFile.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using crashreports::PartialSuffix;
using crashreports::ReportPrefix;
using crashreports::ReportSuffix;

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

void CrashReporter::Remember(std::string_view line) {
  crashreports::LogRing& ring = crashreports::g_logRing;
  const unsigned slot = ring.next.load() % static_cast<unsigned>(KEPT_LINES);
  char* out = ring.lines[slot];
  const std::size_t length = std::min(line.size(), static_cast<std::size_t>(LINE_BYTES - 1));
  std::memcpy(out, line.data(), length);
  out[length] = '\0';
  // Counted once the line is whole, so the report reads only whole lines (barring a race of
  // two writers, which can at worst mix two lines).
  ring.next.fetch_add(1);
}

namespace crashreports {

LogRing g_logRing;

std::string Tidy(const fs::path& privateFolder) {
  const fs::path folder = privateFolder / CrashReporter::FOLDER;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    // A report cut short by a second crash or a power cut is no report.
    if (entry.path().extension() == PartialSuffix) fs::remove(entry.path(), error);
  }
  return TellAndTrim(folder, CrashReporter::Reports(privateFolder));
}

std::string Stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

std::string ReportName(const std::string& stamp, const std::string& run) {
  return std::string(ReportPrefix) + stamp + "-" + run + std::string(ReportSuffix);
}

std::string Header(const CrashReporter::Options& options, const std::string& stamp, const std::string& process) {
  return "Pairly crash report\nversion: " + options.version + "\npackage: " + options.identifier + "\nstarted: " + stamp +
         "\nprocess: " + process + "\n";
}

}  // namespace crashreports
}  // namespace platform
