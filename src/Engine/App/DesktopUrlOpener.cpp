/*
 * Starts the launcher as a child process for each link and returns without waiting. Launches that
 * began are kept in a list, which TakeFailed polls to collect the failures and drop whatever has
 * ended.
 */
#include "Engine/App/DesktopUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

extern char** environ;

namespace engine {

bool DesktopUrlOpener::Open(const std::string& url) {
  // The link is one argument of its own: no shell ever reads it.
  std::string program = m_launcher;
  // argv needs writable char pointers, hence the local copies.
  std::string link = url;
  char* argv[] = {program.data(), link.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  m_running.push_back({pid, url});
  return true;
}

std::vector<std::string> DesktopUrlOpener::TakeFailed() {
  std::vector<std::string> failed;
  std::erase_if(m_running, [&failed](const Launch& launch) {
    int status = 0;
    const pid_t ended = waitpid(launch.pid, &status, WNOHANG);
    if (ended == 0) return false;  // still running
    // Death by a signal counts as failure too.
    if (ended < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) failed.push_back(launch.url);
    return true;
  });
  return failed;
}

}  // namespace engine
