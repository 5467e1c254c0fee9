#include "ServerProcess.h"

#include <algorithm>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace pairly_test {

const std::string& ServerProcess::Program() {
  static const std::string program = std::string(PAIRLY_BIN_DIR) + "/pairly-server";
  return program;
}

ServerProcess::ServerProcess(const std::vector<std::string>& arguments, const std::string& environment) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return;
  m_pid = fork();
  if (m_pid == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(126);
    if (!environment.empty()) putenv(const_cast<char*>(environment.c_str()));
    std::vector<char*> argv{const_cast<char*>(Program().c_str())};
    // The drain before a stop is for load balancers: a test's server stops at once unless the
    // test asks for a drain itself.
    std::string noDrain = "--drain-delay=0";
    const bool asksForDrain = std::any_of(arguments.begin(), arguments.end(),
                                          [](const std::string& argument) { return argument.rfind("--drain-delay", 0) == 0; });
    if (!asksForDrain) argv.push_back(noDrain.data());
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(Program().c_str(), argv.data());
    _exit(127);
  }
  close(pipeFds[1]);
  m_out = fdopen(pipeFds[0], "r");
  char line[1024] = {0};
  if (m_out != nullptr && std::fgets(line, sizeof line, m_out) != nullptr) m_firstLine = line;
}

ServerProcess::~ServerProcess() {
  End();
  if (m_out != nullptr) std::fclose(m_out);
}

unsigned short ServerProcess::port() const {
  const std::string marker = "listening on http://127.0.0.1:";
  const std::size_t at = m_firstLine.find(marker);
  return at == std::string::npos ? 0 : static_cast<unsigned short>(std::stoi(m_firstLine.substr(at + marker.size())));
}

int ServerProcess::End() {
  if (m_pid <= 0) return -1;
  kill(m_pid, SIGTERM);
  int status = 0;
  pid_t ended = 0;
  for (int attempt = 0; attempt < 300 && ended == 0; ++attempt) {
    ended = waitpid(m_pid, &status, WNOHANG);
    if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (ended == 0) {
    Kill();
    return -1;
  }
  m_pid = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ServerProcess::Kill() {
  if (m_pid <= 0) return;
  kill(m_pid, SIGKILL);
  waitpid(m_pid, nullptr, 0);
  m_pid = -1;
}

pid_t ServerProcess::Release() {
  const pid_t child = m_pid;
  m_pid = -1;
  return child;
}

}  // namespace pairly_test
