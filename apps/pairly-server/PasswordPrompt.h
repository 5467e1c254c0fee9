#pragma once
// A new password for `admin operator add`: typed twice at a terminal with the echo off, or read as
// the first line of standard input when that is not a terminal (a script, a test).
#include <optional>
#include <string>

namespace pairly_server {

// Nothing when the two typed differ or nothing could be read; `problem` says which.
std::optional<std::string> ReadNewPassword(const std::string& forWhom, std::string& problem);

}  // namespace pairly_server
