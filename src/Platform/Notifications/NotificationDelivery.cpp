/*
 * Attach puts this component on a root element that outlives screen changes, and Start sets a
 * repeating call that has the service deliver what is due.
 */
#include "Platform/Notifications/NotificationDelivery.h"

#include "Engine/Core/Element.h"

namespace platform {

void NotificationDelivery::Attach(engine::Engine& engine, std::weak_ptr<NotificationService> service) {
  auto element = std::make_unique<engine::Element>("NotificationDelivery");
  element->MarkDontDestroyOnLoad();
  element->AddComponent<NotificationDelivery>().m_service = std::move(service);
  engine.world().AttachRoot(std::move(element));
}

void NotificationDelivery::Start() {
  InvokeRepeating(
      [this] {
        // Holding the locked pointer keeps the service alive throughout the delivery.
        if (auto service = m_service.lock()) service->DeliverDue(engine::Engine::Current().clock().UtcNow());
      },
      IntervalSeconds, IntervalSeconds);
}

}  // namespace platform
