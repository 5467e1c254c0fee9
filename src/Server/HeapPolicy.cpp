/*
 * Caps malloc's arenas and pins its mmap threshold, which glibc would otherwise adjust as it runs.
 */
#include "Server/HeapPolicy.h"

#include <malloc.h>

namespace server {

void HeapPolicy::TuneForService() {
  mallopt(M_ARENA_MAX, kArenas);
  mallopt(M_MMAP_THRESHOLD, kMmapThresholdBytes);
}

}  // namespace server
