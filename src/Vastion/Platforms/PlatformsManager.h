#pragma once
// The one place the game reaches the device platform's services from. The Android build holds
// one Android platform object for the whole run.
#include <memory>

#include "Vastion/Platforms/Base/AndroidPlatform.h"
#include "Vastion/Singleton.h"

namespace vastion {

class PlatformsManager : public Singleton<PlatformsManager> {
 public:
  // Created with the manager; never empty.
  const std::unique_ptr<AndroidPlatform> androidPlatform = std::make_unique<AndroidPlatform>();
};

}  // namespace vastion
