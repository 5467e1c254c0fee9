#pragma once
// How the service's own process uses the C library's allocator (the game embedding the service
// keeps its defaults): a few arenas instead of one per busy thread, and a fixed mmap threshold,
// so large buffers (request bodies, their parsed JSON) are mapped and unmapped instead of
// staying in the heap at their peak after a burst.
namespace server {

class HeapPolicy {
 public:
  static constexpr int kArenas = 4;
  static constexpr int kMmapThresholdBytes = 256 * 1024;
  // Before the service starts its threads.
  static void TuneForService();
};

}  // namespace server
