#pragma once
// What was built: the project's version and, when the source was a git checkout at configure
// time, its revision (empty otherwise).
#include <string>

namespace server {

struct BuildInfo {
  static const std::string& Version();
  static const std::string& Revision();
};

}  // namespace server
