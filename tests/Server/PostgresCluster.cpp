/*
 * Runs a private PostgreSQL server by calling its command-line tools through the shell. The
 * constructor finds the binaries, makes or reuses an initdb template under a file lock, copies it
 * to a fresh folder and starts the server there; only if all of that works does m_available become
 * true, and the public operations check it first. Databases are reached through a Unix socket in
 * the data folder. Freeze and Thaw signal the server's processes directly, and the destructor
 * thaws, stops and deletes whatever was made.
 */
#include "PostgresCluster.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <functional>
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

// Holds an exclusive lock on a file while alive, so parallel test processes make the template once.
class FileLock {
 public:
  explicit FileLock(const std::string& path) : m_fd(open(path.c_str(), O_CREAT | O_RDWR, 0644)) {
    // Blocks until another process holding the lock lets go; closing the descriptor in the
    // destructor releases it. The lock file itself stays on disk.
    if (m_fd >= 0) flock(m_fd, LOCK_EX);
  }
  ~FileLock() {
    if (m_fd >= 0) close(m_fd);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int m_fd;
};

}  // namespace

PostgresCluster& PostgresCluster::Instance() {
  static PostgresCluster cluster;
  return cluster;
}

// True only when the command exits with 0. The text goes through a shell, so callers must quote
// whatever the shell would interpret. The server programs refuse to run as root, hence the switch
// to the postgres user.
bool PostgresCluster::Run(const std::string& command, bool asPostgres) const {
  const std::string full = (asPostgres && m_asRoot ? "runuser -u postgres -- " : "") + command + " >/dev/null 2>&1";
  return std::system(full.c_str()) == 0;
}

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

PostgresCluster::PostgresCluster() {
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
  // Set before the copy, so the destructor removes the folder even when a later step fails.
  m_dataDir = pattern;
  // The "/." copies the template's contents and not the folder itself. The server insists on
  // owning its data folder and on others having no access, so owner and mode are set after the
  // copy.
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

// With no TCP address to listen on, port 5432 merely names the socket file, so clusters in
// different folders don't collide. Durability is switched off because the data is thrown away. The
// text is placed inside double quotes by its callers and must not contain any.
std::string PostgresCluster::ServerOptions() const {
  return "-k " + m_dataDir +
         " -c listen_addresses= -p 5432 -c fsync=off -c synchronous_commit=off "
         "-c full_page_writes=off -c max_connections=200";
}

bool PostgresCluster::Start() {
  return Run(m_bin + "/pg_ctl -D " + m_dataDir + " -l " + m_dataDir + "/server.log -w -s -o \"" + ServerOptions() +
                 "\" start",
             true);
}

bool PostgresCluster::Restart() {
  if (!m_available) return false;
  return Run(m_bin + "/pg_ctl -D " + m_dataDir + " -l " + m_dataDir + "/server.log -w -s -m fast -o \"" +
                 ServerOptions() + "\" restart",
             true);
}

std::vector<int> PostgresCluster::ServerProcesses() const {
  // The first line of this file is the postmaster's process id. Without a readable one the list is
  // empty, and SignalAll reports false.
  std::ifstream pidFile(m_dataDir + "/postmaster.pid");
  int postmaster = 0;
  if (!(pidFile >> postmaster) || postmaster <= 0) return {};
  std::vector<int> processes{postmaster};
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    // A process may end between the listing and this read; it is skipped.
    if (!std::getline(stat, line)) continue;
    // pid (comm) state ppid ...: the command may hold spaces, so read after its ')'.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    // Skips ") ": from "52 (a b) S 41 ..." the rest is "S 41 ...", giving state S and parent 41.
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    int parent = 0;
    if (rest >> state >> parent && parent == postmaster) processes.push_back(std::stoi(name));
  }
  return processes;
}

bool PostgresCluster::SignalAll(int signal) const {
  const std::vector<int> processes = ServerProcesses();
  if (processes.empty()) return false;
  // The result is ignored, since a session may have ended after the list was made. The postmaster
  // comes first in the list.
  for (const int pid : processes) kill(pid, signal);
  return true;
}

bool PostgresCluster::Freeze() { return m_available && SignalAll(SIGSTOP); }

bool PostgresCluster::Thaw() { return m_available && SignalAll(SIGCONT); }

bool PostgresCluster::Stop() {
  return m_available && Run(m_bin + "/pg_ctl -D " + m_dataDir + " -m fast -s -w stop", true);
}

bool PostgresCluster::StartAgain() { return m_available && Start(); }

PostgresCluster::~PostgresCluster() {
  // A frozen server would not act on the stop request, so it has to be woken first.
  Thaw();
  if (m_dataDir.empty()) return;
  if (m_available) Run(m_bin + "/pg_ctl -D " + m_dataDir + " -m immediate -s stop", true);
  std::error_code ignored;
  fs::remove_all(m_dataDir, ignored);
}

std::string PostgresCluster::NewDatabase() {
  if (!m_available) return {};
  // Process id and counter keep names apart, for example pairly_4711_1 and then pairly_4711_2.
  // Roles draw on the same counter.
  const std::string name = "pairly_" + std::to_string(getpid()) + "_" + std::to_string(++m_databases);
  if (!Run(m_bin + "/createdb -h " + m_dataDir + " -p 5432 -U postgres " + name, false)) return {};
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
  const std::string role = "pairly_pw_" + std::to_string(getpid()) + "_" + std::to_string(++m_databases);
  const std::string psql = m_bin + "/psql -h " + m_dataDir + " -p 5432 -U postgres -d postgres -q -c ";
  if (!Run(psql + "\"CREATE ROLE " + role + " LOGIN PASSWORD '" + password + "'\"", false)) return {};
  if (!Run(m_bin + "/createdb -h " + m_dataDir + " -p 5432 -U postgres -O " + role + " " + role, false)) return {};
  // Only this role needs a password; every other sign-in stays trusted.
  const fs::path hba = fs::path(m_dataDir) / "pg_hba.conf";
  std::string rules;
  {
    std::ifstream in(hba);
    rules.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  {
    std::ofstream out(hba, std::ios::trunc);
    // The first matching line of pg_hba.conf wins, so the new rule has to stand before the old
    // ones, which would let the role in without a password. The old text was read in full before
    // the file was truncated.
    out << "local all " << role << " scram-sha-256\n" << rules;
    if (!out) return {};
  }
  // The running server goes on using the old rules until told to reload them.
  if (!Run(psql + "\"SELECT pg_reload_conf()\"", false)) return {};
  return "postgresql:///" + role + "?host=" + m_dataDir + "&port=5432&user=" + role;
}

}  // namespace pairly_test
