#pragma once
// While the game runs, shows its notifications as they fall due: every few seconds of engine
// time it asks the service for what is due by the device clock.
#include <memory>

#include "Engine/Core/Behaviour.h"
#include "Engine/Engine.h"
#include "Platform/Notifications/NotificationService.h"

namespace platform {

class NotificationDelivery final : public engine::Behaviour {
 public:
  static constexpr double IntervalSeconds = 10.0;

  // Puts a delivery on an element of its own that survives screen changes. It ends with the
  // engine, or does nothing once the service is gone.
  static void Attach(engine::Engine& engine, std::weak_ptr<NotificationService> service);

  void Start() override;

 private:
  std::weak_ptr<NotificationService> m_service;
};

}  // namespace platform
