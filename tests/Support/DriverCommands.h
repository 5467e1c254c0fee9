#pragma once
// Runs terminal-driver commands line by line, failing the test at the first that fails.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Engine/Headless/TerminalDriver.h"

namespace testsupport {

inline void PlayCommands(engine::TerminalDriver& driver, const std::string& commands) {
  std::istringstream lines(commands);
  std::string line;
  while (std::getline(lines, line)) {
    const auto outcome = driver.RunLine(line);
    ASSERT_TRUE(outcome.ok) << line << ": " << outcome.error;
  }
}

}  // namespace testsupport
