#pragma once
// The built pairly-server run as a child of a test: its standard output is piped to the test (its
// first line says where it listens), its standard error dropped, one environment entry added if
// given, and --drain-delay=0 unless the test gives one. The child is stopped (SIGTERM, then
// SIGKILL) when the object goes, unless released.
#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

namespace pairly_test {

class ServerProcess {
 public:
  static const std::string& Program();

  explicit ServerProcess(const std::vector<std::string>& arguments, const std::string& environment = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  pid_t pid() const { return m_pid; }
  // The first line it printed; empty when it printed none before ending.
  const std::string& firstLine() const { return m_firstLine; }
  // The port of its "listening on http://127.0.0.1:PORT" line; 0 without one.
  unsigned short port() const;
  // The rest of its standard output.
  FILE* output() const { return m_out; }
  // SIGTERM and a wait of up to 30 s, then SIGKILL; its exit status (-1 when killed or not run).
  int End();
  void Kill();
  // The test takes the child over: it is no longer stopped here.
  pid_t Release();

 private:
  pid_t m_pid = -1;
  FILE* m_out = nullptr;
  std::string m_firstLine;
};

}  // namespace pairly_test
