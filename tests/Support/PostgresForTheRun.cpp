// The PostgreSQL server one ctest run shares: `start FILE` before the first case that needs it,
// `stop FILE` after the last. Exits 77 (ctest's "skipped") when the machine cannot run one; the
// cases then skip their PostgreSQL runs and say why.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "Server/PostgresCluster.h"

int main(int argc, char** argv) {
  constexpr int kSkipped = 77;
  const std::string command = argc == 3 ? argv[1] : "";
  if (command != "start" && command != "stop") {
    std::cerr << "usage: " << argv[0] << " start|stop FILE\n";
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
