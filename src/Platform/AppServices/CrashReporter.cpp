#include "Platform/AppServices/CrashReporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <ctime>

#include "Platform/AppServices/CrashReportFolder.h"
#include "Platform/Files/AtomicFile.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using crashreports::g_logRing;
using crashreports::PartialSuffix;

constexpr std::array<int, 5> FatalSignals{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int MaxFrames = 64;

// Everything the handler reads, made before any signal can come.
struct Prepared {
  // Stays open for the life of the process, so the handler can create and rename files relative to
  // it without building a path.
  int folderFd = -1;
  char header[1024] = {};
  char reportName[96] = {};
  char partialName[112] = {};
  char reportPath[4096] = {};
};
Prepared g_prepared;
std::atomic<bool> g_installed{false};
std::atomic_flag g_handling = ATOMIC_FLAG_INIT;

// A stack overflow leaves no room on the normal stack, so the handler runs on this one.
alignas(16) char g_alternateStack[64 * 1024];

// --- safe in a signal handler: no allocation, no locks, write(2) only ---

void Put(int fd, const char* text, std::size_t length) {
  // write may take only part of the text, so the loop goes on with the rest; on an error it gives
  // up, as a crash handler has nobody to tell.
  while (length > 0) {
    const ssize_t written = ::write(fd, text, length);
    if (written <= 0) return;
    text += written;
    length -= static_cast<std::size_t>(written);
  }
}
void Put(int fd, const char* text) { Put(fd, text, std::strlen(text)); }

// Digits come out lowest first and are then copied in reverse: 10 in base 10 yields '0', '1' and
// is written "10". The do-while makes 0 print as "0". A 64-bit value has at most 20 decimal
// digits, so 32 are enough, and the second buffer adds two for "0x".
void PutNumber(int fd, unsigned long long value, int base = 10) {
  char digits[32];
  int count = 0;
  do {
    digits[count++] = "0123456789abcdef"[value % static_cast<unsigned>(base)];
    value /= static_cast<unsigned>(base);
  } while (value > 0 && count < 32);
  char out[34];
  int at = 0;
  if (base == 16) {
    out[at++] = '0';
    out[at++] = 'x';
  }
  while (count > 0) out[at++] = digits[--count];
  Put(fd, out, static_cast<std::size_t>(at));
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGABRT: return "SIGABRT (aborted)";
    default: return "fatal signal";
  }
}

void WriteLastLines(int fd) {
  const unsigned next = g_logRing.next.load();
  const unsigned kept = static_cast<unsigned>(CrashReporter::KEPT_LINES);
  const unsigned first = next > kept ? next - kept : 0;
  if (first == next) Put(fd, "  (none)\n");
  for (unsigned i = first; i < next; ++i) {
    const char* line = g_logRing.lines[i % kept];
    Put(fd, "  ");
    Put(fd, line, strnlen(line, CrashReporter::LINE_BYTES));
    Put(fd, "\n");
  }
}

void WriteReport(int fd, int signal, const siginfo_t* info) {
  Put(fd, g_prepared.header);
  Put(fd, "signal: ");
  PutNumber(fd, static_cast<unsigned>(signal));
  Put(fd, " ");
  Put(fd, SignalName(signal));
  Put(fd, "\n");
  // The address is meaningful for these faults only; an abort has no faulting address to report.
  if (info != nullptr && (signal == SIGSEGV || signal == SIGBUS || signal == SIGILL || signal == SIGFPE)) {
    Put(fd, "address: ");
    PutNumber(fd, reinterpret_cast<std::uintptr_t>(info->si_addr), 16);
    Put(fd, "\n");
  }
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  Put(fd, "crashed at (seconds since 1970, UTC): ");
  PutNumber(fd, static_cast<unsigned long long>(now.tv_sec));
  Put(fd, "\n\nstack:\n");
  void* frames[MaxFrames];
  const int count = ::backtrace(frames, MaxFrames);
  ::backtrace_symbols_fd(frames, count, fd);
  Put(fd, "\nlast log lines:\n");
  WriteLastLines(fd);
}

// The last two calls work together: the signal is blocked while its own handler runs, so the
// raised one waits until this returns and then meets the default action.
void OnFatalSignal(int signal, siginfo_t* info, void*) {
  // A second fault while writing (or in another thread at once) leaves the first to finish.
  if (g_handling.test_and_set()) {
    for (;;) ::pause();
  }
  const int folder = g_prepared.folderFd;
  // Written under the partial name first, so a report cut short never carries a name that Reports
  // would list.
  const int fd = ::openat(folder, g_prepared.partialName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd >= 0) {
    WriteReport(fd, signal, info);
    ::fsync(fd);
    ::close(fd);
    // The file was synced before the rename, so the final name stands for complete contents;
    // syncing the folder then makes the rename itself last.
    if (::renameat(folder, g_prepared.partialName, folder, g_prepared.reportName) == 0) ::fsync(folder);
    Put(STDERR_FILENO, "pairly: the game crashed; a report was written to ");
    Put(STDERR_FILENO, g_prepared.reportPath);
    Put(STDERR_FILENO, "\n");
  }
  // Ends the process as the signal would have, without running anything of the game.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// --- install time ---

void Format(char* out, std::size_t size, const std::string& text) {
  // Text that does not fit is cut to size - 1 bytes, which leaves room for the terminator the
  // handler's strlen relies on.
  const std::size_t length = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), length);
  out[length] = '\0';
}

}  // namespace

std::string CrashReporter::Install(const Options& options, std::string& problem) {
  if (g_installed.exchange(true)) return {};
  const fs::path folder = options.privateFolder / FOLDER;
  std::error_code error;
  fs::create_directories(folder, error);
  const std::string notice = crashreports::Tidy(options.privateFolder);
  g_prepared.folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (g_prepared.folderFd < 0) {
    problem = "crash reports cannot be written to " + folder.string() + ": " + std::strerror(errno);
    return notice;
  }
  const std::string stamp = crashreports::Stamp();
  const std::string process = std::to_string(::getpid());
  const std::string name = crashreports::ReportName(stamp, process);
  Format(g_prepared.reportName, sizeof g_prepared.reportName, name);
  Format(g_prepared.partialName, sizeof g_prepared.partialName, name + std::string(PartialSuffix));
  Format(g_prepared.reportPath, sizeof g_prepared.reportPath, (folder / name).string());
  Format(g_prepared.header, sizeof g_prepared.header, crashreports::Header(options, stamp, process));
  // The first backtrace loads the unwinder; done here, where allocating is still allowed.
  void* frames[4];
  ::backtrace(frames, 4);
  stack_t alternate{};
  alternate.ss_sp = g_alternateStack;
  alternate.ss_size = sizeof g_alternateStack;
  ::sigaltstack(&alternate, nullptr);
  struct sigaction action {};
  action.sa_sigaction = OnFatalSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal : FatalSignals) ::sigaction(signal, &action, nullptr);
  return notice;
}

bool CrashReporter::IsInstalled() { return g_installed.load(); }

}  // namespace platform
