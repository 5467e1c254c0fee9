#pragma once
// The bytes of request bodies the service has agreed to receive and not yet handled, summed over
// every connection. A connection reserves its body's size before reading it; a reservation that
// would pass the budget is refused, so strangers together cannot make the service hold more.
#include <atomic>
#include <cstddef>
#include <optional>

namespace server {

class BodyBudget {
 public:
  class Reservation {
   public:
    Reservation(BodyBudget& budget, std::size_t bytes) : m_budget(&budget), m_bytes(bytes) {}
    Reservation(Reservation&& other) noexcept : m_budget(other.m_budget), m_bytes(other.m_bytes) { other.m_budget = nullptr; }
    Reservation& operator=(Reservation&& other) noexcept;
    Reservation(const Reservation&) = delete;
    ~Reservation();

   private:
    BodyBudget* m_budget;
    std::size_t m_bytes;
  };

  explicit BodyBudget(std::size_t capacity) : m_capacity(capacity) {}
  std::optional<Reservation> Reserve(std::size_t bytes);
  std::size_t inFlight() const { return m_inFlight.load(); }
  // Bytes released since the last call: how much the heap may have to give back.
  std::size_t TakeReleased() { return m_released.exchange(0); }

 private:
  std::size_t m_capacity;
  std::atomic<std::size_t> m_inFlight{0};
  std::atomic<std::size_t> m_released{0};
};

}  // namespace server
