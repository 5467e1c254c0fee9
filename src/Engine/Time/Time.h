#pragma once
// Time as the running engine sees it: the frame's duration and count, engine time, the
// device's date-time, and a blocking wait (which moves virtual time instead of sleeping).
#include <cstdint>

#include "Engine/Time/DateTime.h"

namespace engine {

class Time {
 public:
  static double deltaTime();
  static double time();  // seconds of engine time since the engine started
  static std::uint64_t frameCount();
  static DateTime LocalNow();
  static DateTime UtcNow();
  static void Sleep(double seconds);
};

}  // namespace engine
