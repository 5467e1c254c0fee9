#include "PasswordPrompt.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>

namespace pairly_server {

namespace {

// One line from the terminal with its echo off, restored whatever happens.
std::optional<std::string> ReadHidden(const std::string& prompt) {
  std::cerr << prompt << std::flush;
  termios saved{};
  const bool terminal = tcgetattr(STDIN_FILENO, &saved) == 0;
  if (terminal) {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  std::string line;
  const bool read = static_cast<bool>(std::getline(std::cin, line));
  if (terminal) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
  std::cerr << "\n";
  if (!read) return std::nullopt;
  return line;
}

}  // namespace

std::optional<std::string> ReadNewPassword(const std::string& forWhom, std::string& problem) {
  if (!isatty(STDIN_FILENO)) {
    std::string line;
    if (!std::getline(std::cin, line)) {
      problem = "no password on standard input";
      return std::nullopt;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }
  auto first = ReadHidden("New password for " + forWhom + ": ");
  if (!first) {
    problem = "no password was typed";
    return std::nullopt;
  }
  auto second = ReadHidden("The same password again: ");
  if (!second || *second != *first) {
    problem = "the two passwords differ";
    return std::nullopt;
  }
  return first;
}

}  // namespace pairly_server
