#pragma once
// The game run as its own process: its standard output dropped, its standard error kept in a
// file, waited for to the end.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

namespace e2e {

struct GameProcess {
  int status = 0;      // as waitpid gives it
  std::string errors;  // what the program wrote to its standard error
};

// This process's environment, one "NAME=value" an entry.
inline std::vector<std::string> ThisEnvironment() {
  std::vector<std::string> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) environment.emplace_back(*variable);
  return environment;
}

// Runs `arguments` (the program first) with `environment`, its standard error in `errorsFile`,
// and waits for it. The test's service answers in this process while the game runs in its own.
inline GameProcess RunProcess(std::vector<std::string> arguments, std::vector<std::string> environment,
                              const std::filesystem::path& errorsFile) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t child = 0;
  GameProcess run;
  EXPECT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  while (waitpid(child, &run.status, 0) < 0 && errno == EINTR) {
  }
  std::ifstream in(errorsFile);
  std::stringstream text;
  text << in.rdbuf();
  run.errors = text.str();
  return run;
}

}  // namespace e2e
