// The PostgreSQL server one ctest run shares: `start FILE` before the first case that needs it,
// `stop FILE` after the last. Exits 77 (ctest's "skipped") when the machine cannot run one; the
// cases then skip their PostgreSQL runs and say why. `database` is for a test that is no
// GoogleTest case (a browser test running pairly-server processes): a new database on the run's
// server (PAIRLY_TEST_POSTGRES) or, without one, on a server of its own; its address is the first
// line printed, and it is held, then dropped, until standard input closes.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "Server/PostgresCluster.h"

int main(int argc, char** argv) {
  constexpr int kSkipped = 77;
  const std::string command = argc >= 2 ? argv[1] : "";
  if (command == "database" && argc == 2) {
    pairly_test::PostgresCluster& cluster = pairly_test::PostgresCluster::Instance();
    if (!cluster.Available()) {
      std::cout << "none " << cluster.whyNot() << std::endl;
      return kSkipped;
    }
    const std::string url = cluster.NewDatabase();
    if (url.empty()) return 1;
    std::cout << url << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
    }
    return 0;  // the cluster, at exit, drops the database (and stops a server of its own)
  }
  if ((command != "start" && command != "stop") || argc != 3) {
    std::cerr << "usage: " << argv[0] << " start|stop FILE, or database\n";
    return 2;
  }
  const std::string file = argv[2];
  if (command == "stop") {
    pairly_test::PostgresCluster::StopForRun(file);
    return 0;
  }
  const bool started = pairly_test::PostgresCluster::StartForRun(file);
  std::ifstream written(file);
  std::cout << written.rdbuf() << std::flush;
  return started ? 0 : kSkipped;
}
