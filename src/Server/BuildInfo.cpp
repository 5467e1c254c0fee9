/*
 * Turns two build-time macros into strings that are made once, on first use, and returned by
 * reference.
 */
#include "Server/BuildInfo.h"

namespace server {

const std::string& BuildInfo::Version() {
  static const std::string version = PAIRLY_BUILD_VERSION;
  return version;
}

const std::string& BuildInfo::Revision() {
  static const std::string revision = PAIRLY_BUILD_REVISION;
  return revision;
}

}  // namespace server
