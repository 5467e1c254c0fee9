#include "PostgresCluster.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <functional>
#include <random>
#include <vector>

namespace pairly_test {

namespace fs = std::filesystem;

namespace {

// Passing an error code turns a missing folder into an empty loop where an exception would be
// thrown otherwise. Of several installed versions the last in path order is taken: with 14 and 16
// that is 16.
std::string FindBinaries() {
  std::vector<fs::path> found;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ignored)) {
    if (fs::exists(entry.path() / "bin" / "initdb")) found.push_back(entry.path() / "bin");
  }
  if (found.empty()) return {};
  std::sort(found.begin(), found.end());
  return found.back().string();
}

// flock, waiting on through signals: a handler a test installs would otherwise end the wait early
// and leave the lock untaken.
void Lock(int fd, int operation) {
  while (flock(fd, operation) != 0 && errno == EINTR) {
  }
}

// Holds an exclusive lock on a file while alive, so parallel test processes make the template once.
class FileLock {
 public:
  explicit FileLock(const std::string& path) : m_fd(open(path.c_str(), O_CREAT | O_RDWR, 0644)) {
    if (m_fd >= 0) Lock(m_fd, LOCK_EX);
  }
  ~FileLock() {
    if (m_fd >= 0) close(m_fd);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int m_fd;
};

bool Shell(const std::string& command, bool asPostgres) {
  const bool asRoot = geteuid() == 0;
  const std::string full = (asPostgres && asRoot ? "runuser -u postgres -- " : "") + command + " >/dev/null 2>&1";
  return std::system(full.c_str()) == 0;
}

// The postmaster of the cluster in `dataDir` and its children.
std::vector<int> ProcessesOf(const std::string& dataDir) {
  std::ifstream pidFile(dataDir + "/postmaster.pid");
  int postmaster = 0;
  if (!(pidFile >> postmaster) || postmaster <= 0) return {};
  std::vector<int> processes{postmaster};
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator("/proc", ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (comm) state ppid ...: the command may hold spaces, so read after its ')'.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    int parent = 0;
    if (rest >> state >> parent && parent == postmaster) processes.push_back(std::stoi(name));
  }
  return processes;
}

// A name no other process of the run picks: the run's server keeps every database until it ends,
// and process ids come round again.
std::string UniqueName(const std::string& prefix, int counter) {
  static const unsigned salt = std::random_device{}();
  return prefix + std::to_string(getpid()) + "_" + std::to_string(counter) + "_" + std::to_string(salt % 100000);
}

// What a run's file says: "server DIR", or "none WHY".
struct RunFile {
  std::string state;
  std::string rest;
};

RunFile ReadRunFile(const std::string& file) {
  RunFile read;
  std::ifstream in(file);
  if (in >> read.state) std::getline(in >> std::ws, read.rest);
  return read;
}

}  // namespace

// Lets go of the run's shared server at the end of each case, putting back what the case stopped
// or froze.
class SharedClusterCaseEnd : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { PostgresCluster::Cluster().EndOfCase(); }
};

PostgresCluster& PostgresCluster::Cluster() {
  static PostgresCluster cluster(true);
  return cluster;
}

PostgresCluster& PostgresCluster::Instance() {
  PostgresCluster& cluster = Cluster();
  if (cluster.m_shared) cluster.HoldForThisCase();
  return cluster;
}

bool PostgresCluster::Run(const std::string& command, bool asPostgres) const { return Shell(command, asPostgres); }

bool PostgresCluster::PrepareTemplate(const std::string& templateDir) {
  FileLock lock(templateDir + ".lock");
  // Checked after taking the lock, so a process that waited finds the finished template and skips
  // initdb.
  if (fs::exists(fs::path(templateDir) / "PG_VERSION")) return true;
  // The cluster is built beside its final place and renamed when complete, so a PG_VERSION in
  // templateDir means a whole template. Leftovers of an interrupted build are removed first.
  const std::string building = templateDir + ".building";
  std::error_code ignored;
  fs::remove_all(building, ignored);
  fs::create_directories(building, ignored);
  if (m_asRoot && !Run("chown postgres " + building, false)) return false;
  if (!Run(m_bin + "/initdb -D " + building + " -U postgres -A trust -N -E UTF8 --no-locale", true)) return false;
  fs::rename(building, templateDir, ignored);
  // The rename sets or clears this error code, so despite its name it decides the result here.
  return !ignored;
}

PostgresCluster::PostgresCluster(bool joinTheRunsServer) {
  m_asRoot = geteuid() == 0;
  m_bin = FindBinaries();
  if (m_bin.empty()) {
    m_whyNot = "PostgreSQL server binaries are not installed (Debian package postgresql)";
    return;
  }
  if (m_asRoot && !Run("id postgres", false)) {
    m_whyNot = "running as root and there is no postgres user to run the server as";
    return;
  }
  // Without a run's server (a test binary run by hand), the process starts its own as before.
  const char* runFile = std::getenv("PAIRLY_TEST_POSTGRES");
  if (joinTheRunsServer && runFile != nullptr && *runFile != '\0' && JoinRunsServer(runFile)) return;
  StartOwn();
}

bool PostgresCluster::JoinRunsServer(const std::string& file) {
  const RunFile run = ReadRunFile(file);
  if (run.state == "none") {
    m_whyNot = run.rest;
    return true;
  }
  if (run.state != "server" || !fs::exists(fs::path(run.rest) / "postmaster.pid")) return false;
  m_lock = open((run.rest + ".use").c_str(), O_CREAT | O_RDWR, 0644);
  if (m_lock < 0) return false;
  m_dataDir = run.rest;
  m_shared = true;
  m_detached = true;
  m_available = true;
  ::testing::UnitTest::GetInstance()->listeners().Append(new SharedClusterCaseEnd);
  return true;
}

void PostgresCluster::HoldForThisCase() {
  if (m_hold != Hold::None) return;
  {
    // Through the gate, so that a case waiting to hold the server alone is not starved.
    FileLock gate(m_dataDir + ".gate");
    Lock(m_lock, LOCK_SH);
  }
  m_hold = Hold::Shared;
  RepairIfAbandoned();
}

bool PostgresCluster::HoldAlone() {
  if (!m_shared || m_hold == Hold::Exclusive) return true;
  Lock(m_lock, LOCK_UN);
  {
    FileLock gate(m_dataDir + ".gate");
    Lock(m_lock, LOCK_EX);
  }
  m_hold = Hold::Exclusive;
  RepairIfAbandoned();
  std::ofstream(m_dataDir + ".disrupted") << getpid() << "\n";
  return true;
}

void PostgresCluster::RepairIfAbandoned() {
  const std::string marker = m_dataDir + ".disrupted";
  if (!fs::exists(marker)) return;
  // A case stopped or froze the server and ended without putting it back (it crashed).
  SignalAll(SIGCONT);
  if (!Run(m_bin + "/pg_ctl -D " + m_dataDir + " -s status", true)) Start();
  std::error_code ignored;
  fs::remove(marker, ignored);
}

void PostgresCluster::EndOfCase() {
  if (m_hold == Hold::Exclusive) {
    const bool thawed = !m_frozen || Thaw();
    const bool running = !m_stopped || StartAgain();
    std::error_code ignored;
    if (thawed && running) fs::remove(m_dataDir + ".disrupted", ignored);
  }
  DropDatabases(m_caseDatabases);
  if (m_hold != Hold::None) Lock(m_lock, LOCK_UN);
  m_hold = Hold::None;
}

void PostgresCluster::StartOwn() {
  // Kept in /tmp (one per build folder), which the postgres user can always reach.
  const std::string templateDir =
      "/tmp/pairly-pg-template-" + std::to_string(std::hash<std::string>{}(PAIRLY_BIN_DIR));
  if (!PrepareTemplate(templateDir)) {
    m_whyNot = "initdb failed";
    return;
  }
  char pattern[] = "/tmp/pairly-pg-XXXXXX";
  if (mkdtemp(pattern) == nullptr) {
    m_whyNot = "cannot make a temporary folder";
    return;
  }
  m_dataDir = pattern;
  if (!Run("cp -a " + templateDir + "/. " + m_dataDir, false) ||
      (m_asRoot && !Run("chown -R postgres " + m_dataDir, false)) || !Run("chmod 700 " + m_dataDir, false)) {
    m_whyNot = "cannot copy the cluster template";
    return;
  }
  if (!Start()) {
    m_whyNot = "pg_ctl start failed (see " + m_dataDir + "/server.log)";
    return;
  }
  m_available = true;
}

std::string PostgresCluster::ServerOptions() const {
  // Room for every case of a parallel run at once, when the run shares one server; and little
  // write-ahead log kept, since every new database passes through it (about 8 MB each).
  return "-k " + m_dataDir +
         " -c listen_addresses= -p 5432 -c fsync=off -c synchronous_commit=off "
         "-c full_page_writes=off -c max_connections=800 -c max_wal_size=64MB -c min_wal_size=32MB";
}

bool PostgresCluster::Start() {
  return Run(m_bin + "/pg_ctl -D " + m_dataDir + " -l " + m_dataDir + "/server.log -w -s -o \"" + ServerOptions() +
                 "\" start",
             true);
}

bool PostgresCluster::Restart() {
  if (!m_available || !HoldAlone()) return false;
  return Run(m_bin + "/pg_ctl -D " + m_dataDir + " -l " + m_dataDir + "/server.log -w -s -m fast -o \"" +
                 ServerOptions() + "\" restart",
             true);
}

std::vector<int> PostgresCluster::ServerProcesses() const { return ProcessesOf(m_dataDir); }

bool PostgresCluster::SignalAll(int signal) const {
  const std::vector<int> processes = ServerProcesses();
  if (processes.empty()) return false;
  // The result is ignored, since a session may have ended after the list was made. The postmaster
  // comes first in the list.
  for (const int pid : processes) kill(pid, signal);
  return true;
}

bool PostgresCluster::Freeze() {
  if (!m_available || !HoldAlone() || !SignalAll(SIGSTOP)) return false;
  m_frozen = true;
  return true;
}

bool PostgresCluster::Thaw() {
  if (!m_available || !HoldAlone() || !SignalAll(SIGCONT)) return false;
  m_frozen = false;
  return true;
}

bool PostgresCluster::Stop() {
  if (!m_available || !HoldAlone() || !Run(m_bin + "/pg_ctl -D " + m_dataDir + " -m fast -s -w stop", true)) return false;
  m_stopped = true;
  return true;
}

bool PostgresCluster::StartAgain() {
  if (!m_available || !HoldAlone() || !Start()) return false;
  m_stopped = false;
  return true;
}

PostgresCluster::~PostgresCluster() {
  if (m_shared) {
    EndOfCase();
    DropDatabases(m_processDatabases);
    close(m_lock);
    return;
  }
  if (m_detached) return;
  if (m_frozen) Thaw();
  if (m_dataDir.empty()) return;
  if (m_available) Run(m_bin + "/pg_ctl -D " + m_dataDir + " -m immediate -s stop", true);
  std::error_code ignored;
  fs::remove_all(m_dataDir, ignored);
}

void PostgresCluster::Created(const std::string& database, const std::string& role) {
  if (!m_shared) return;  // its own server goes with the process, and the databases with it
  // Made outside any case (a suite's set-up): kept until the process ends.
  auto& made = ::testing::UnitTest::GetInstance()->current_test_info() != nullptr ? m_caseDatabases : m_processDatabases;
  made.push_back({database, role});
}

void PostgresCluster::DropDatabases(std::vector<std::pair<std::string, std::string>>& made) {
  // The run's server keeps what its cases leave until the run ends: /tmp would fill.
  std::string commands;
  for (const auto& [database, role] : made) {
    commands += " -c \"DROP DATABASE IF EXISTS " + database + " WITH (FORCE)\"";
    if (!role.empty()) commands += " -c \"DROP ROLE IF EXISTS " + role + "\"";
  }
  made.clear();
  if (!commands.empty()) Run(m_bin + "/psql -h " + m_dataDir + " -p 5432 -U postgres -d postgres -q" + commands, false);
}

std::string PostgresCluster::NewDatabase() {
  if (!m_available) return {};
  const std::string name = UniqueName("pairly_", ++m_databases);
  if (!Run(m_bin + "/createdb -h " + m_dataDir + " -p 5432 -U postgres " + name, false)) return {};
  Created(name, "");
  return "postgresql:///" + name + "?host=" + m_dataDir + "&port=5432&user=postgres";
}

bool PostgresCluster::Dump(const std::string& databaseUrl, const std::string& file) const {
  return m_available && Run(m_bin + "/pg_dump --format=custom --file='" + file + "' --dbname='" + databaseUrl + "'", false);
}

std::string PostgresCluster::NewDatabaseFrom(const std::string& dumpFile) {
  const std::string url = NewDatabase();
  // With --exit-on-error a restore that breaks off halfway counts as failed and gives an empty
  // address.
  if (url.empty() || !Run(m_bin + "/pg_restore --no-owner --exit-on-error --dbname='" + url + "' '" + dumpFile + "'", false)) {
    return {};
  }
  return url;
}

std::string PostgresCluster::NewDatabaseWithPassword(const std::string& password) {
  if (!m_available) return {};
  const std::string role = UniqueName("pairly_pw_", ++m_databases);
  const std::string psql = m_bin + "/psql -h " + m_dataDir + " -p 5432 -U postgres -d postgres -q -c ";
  if (!Run(psql + "\"CREATE ROLE " + role + " LOGIN PASSWORD '" + password + "'\"", false)) return {};
  if (!Run(m_bin + "/createdb -h " + m_dataDir + " -p 5432 -U postgres -O " + role + " " + role, false)) return {};
  Created(role, role);
  // Only this role needs a password; every other sign-in stays trusted. Cases of a run that
  // shares the server add their rules one at a time.
  FileLock editing(m_dataDir + ".hba");
  const fs::path hba = fs::path(m_dataDir) / "pg_hba.conf";
  std::string rules;
  {
    std::ifstream in(hba);
    rules.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  {
    std::ofstream out(hba, std::ios::trunc);
    out << "local all " << role << " scram-sha-256\n" << rules;
    if (!out) return {};
  }
  if (!Run(psql + "\"SELECT pg_reload_conf()\"", false)) return {};
  return "postgresql:///" + role + "?host=" + m_dataDir + "&port=5432&user=" + role;
}

bool PostgresCluster::StartForRun(const std::string& file) {
  StopForRun(file);
  PostgresCluster cluster(false);
  {
    std::ofstream out(file + ".writing", std::ios::trunc);
    if (cluster.m_available) out << "server " << cluster.m_dataDir << "\n";
    else out << "none " << cluster.m_whyNot << "\n";
    if (!out) return false;
  }
  std::error_code renamed;
  fs::rename(file + ".writing", file, renamed);
  if (renamed || !cluster.m_available) return false;
  cluster.m_detached = true;
  return true;
}

void PostgresCluster::StopForRun(const std::string& file) {
  const RunFile run = ReadRunFile(file);
  std::error_code ignored;
  fs::remove(file, ignored);
  // Only ever a folder this class made.
  if (run.state != "server" || run.rest.rfind("/tmp/pairly-pg-", 0) != 0) return;
  for (const int pid : ProcessesOf(run.rest)) kill(pid, SIGCONT);
  const std::string bin = FindBinaries();
  if (!bin.empty()) Shell(bin + "/pg_ctl -D " + run.rest + " -m immediate -s stop", true);
  fs::remove_all(run.rest, ignored);
  for (const char* suffix : {".use", ".gate", ".disrupted", ".hba"}) fs::remove(run.rest + suffix, ignored);
}

}  // namespace pairly_test
