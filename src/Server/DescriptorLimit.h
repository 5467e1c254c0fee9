#pragma once
// The process's limit of open files, which bounds its connections: raised at start from the soft
// limit (often 1024) to the hard one, with a warning when even that is below what the settings
// need, so a server does not find out under load that --max-connections was never possible.
#include <cstddef>
#include <string>

namespace server {

class DescriptorLimit {
 public:
  // Raises the soft limit to the hard one; the warning to log when the result is below `needed`,
  // or empty.
  static std::string RaiseFor(std::size_t needed);
};

}  // namespace server
