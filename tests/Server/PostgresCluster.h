#pragma once
// A throw-away PostgreSQL server for the storage runs of the server tests. Under ctest one server
// serves the whole run (StartForRun, named to the cases by PAIRLY_TEST_POSTGRES) and every case
// gets databases of its own on it; a case that restarts, stops or freezes the server has it to
// itself meanwhile, so the others never see that. Run alone, the first test that needs one in a
// process copies a cluster made once per build folder into /tmp (initdb is the slow part), starts
// it on a Unix socket in a temporary folder, and stops and removes it when the process ends.
// Where PostgreSQL cannot be started, Available() is false and says why.
#include <string>
#include <utility>
#include <vector>

namespace pairly_test {

class PostgresCluster {
 public:
  static PostgresCluster& Instance();
  bool Available() const { return m_available; }
  const std::string& whyNot() const { return m_whyNot; }
  // A new empty database; returns its postgresql:// address, or empty on failure.
  std::string NewDatabase();
  // Stops the server the way an operator's restart does (every session is ended) and starts it
  // again on the same address and data; false if it did not come back.
  bool Restart();
  // The server and all its sessions stop running (SIGSTOP), as a hung database host does, until
  // Thaw (SIGCONT). Connections stay open; nothing is answered.
  bool Freeze();
  bool Thaw();
  // Stops the server (clients see it gone) until StartAgain, on the same address and data.
  bool Stop();
  bool StartAgain();
  // A new empty database owned by a new role that must sign in with `password` (no `'`, `"`,
  // `\`, `$` or backquote); returns its address without the password, or empty on failure.
  std::string NewDatabaseWithPassword(const std::string& password);
  // What an operator's backup does: pg_dump in its custom format, while the database is in use.
  bool Dump(const std::string& databaseUrl, const std::string& file) const;
  // A new database restored from such a dump with pg_restore; its address, or empty on failure.
  std::string NewDatabaseFrom(const std::string& dumpFile);
  ~PostgresCluster();

  // A server for a whole test run that outlives this process: where it is (or why there is
  // none) is written to `file`, which PAIRLY_TEST_POSTGRES then names to the cases. A server a
  // stale `file` names is stopped first. False when none could be started.
  static bool StartForRun(const std::string& file);
  static void StopForRun(const std::string& file);

 private:
  friend class SharedClusterCaseEnd;
  enum class Hold { None, Shared, Exclusive };

  explicit PostgresCluster(bool joinTheRunsServer);
  static PostgresCluster& Cluster();
  void StartOwn();
  bool JoinRunsServer(const std::string& file);
  // Under a run's shared server: a case holds it shared from its first use to its end, and
  // exclusively (waiting for the cases using it to end) before it stops or freezes it.
  void HoldForThisCase();
  bool HoldAlone();
  void EndOfCase();
  void RepairIfAbandoned();
  // The databases (and roles) a case of a shared server made, dropped at its end.
  void Created(const std::string& database, const std::string& role);
  void DropDatabases(std::vector<std::pair<std::string, std::string>>& made);
  bool Run(const std::string& command, bool asPostgres) const;
  bool PrepareTemplate(const std::string& templateDir);
  bool Start();
  std::string ServerOptions() const;
  // The postmaster and its children.
  std::vector<int> ServerProcesses() const;
  bool SignalAll(int signal) const;

  bool m_available = false;
  bool m_asRoot = false;
  bool m_shared = false;   // the run's server, not this process's own
  bool m_detached = false; // left running when this object goes
  int m_lock = -1;         // the shared server's use lock (flock)
  Hold m_hold = Hold::None;
  bool m_frozen = false;
  bool m_stopped = false;
  std::string m_whyNot;
  std::string m_bin;
  std::string m_dataDir;
  int m_databases = 0;
  std::vector<std::pair<std::string, std::string>> m_caseDatabases;     // {database, role or ""}
  std::vector<std::pair<std::string, std::string>> m_processDatabases;  // made outside any case
};

}  // namespace pairly_test
