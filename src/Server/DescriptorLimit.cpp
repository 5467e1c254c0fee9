#include "Server/DescriptorLimit.h"

#include <sys/resource.h>

namespace server {

std::string DescriptorLimit::RaiseFor(std::size_t needed) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return {};
  if (limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= needed) return {};
  return "the open-file limit is " + std::to_string(limit.rlim_cur) + " (hard limit " +
         std::to_string(limit.rlim_max) + "), below the " + std::to_string(needed) +
         " the settings need (--max-connections plus the database connections and files); connections past it "
         "are refused: raise LimitNOFILE (systemd) or ulimit -n, or lower --max-connections";
}

}  // namespace server
