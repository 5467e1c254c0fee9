/*
 * Counts reserved body bytes with atomics: Reserve adds them, and a Reservation's destructor gives
 * them back.
 */
#include "Server/Http/BodyBudget.h"

namespace server {

BodyBudget::Reservation::~Reservation() {
  if (m_budget == nullptr) return;
  m_budget->m_inFlight.fetch_sub(m_bytes);
  m_budget->m_released.fetch_add(m_bytes);
}

BodyBudget::Reservation& BodyBudget::Reservation::operator=(Reservation&& other) noexcept {
  if (this == &other) return *this;
  // Takes over the old bytes and gives them back when it goes out of scope.
  Reservation dropped(std::move(*this));
  m_budget = other.m_budget;
  m_bytes = other.m_bytes;
  other.m_budget = nullptr;
  return *this;
}

std::optional<BodyBudget::Reservation> BodyBudget::Reserve(std::size_t bytes) {
  std::size_t current = m_inFlight.load();
  // A failed exchange reloads current, so the limit is tested again before the next try.
  do {
    // Testing bytes first keeps the subtraction from wrapping; with capacity 100 and 70 in flight,
    // 30 fits and 31 is refused.
    if (bytes > m_capacity || current > m_capacity - bytes) return std::nullopt;
  } while (!m_inFlight.compare_exchange_weak(current, current + bytes));
  return Reservation(*this, bytes);
}

}  // namespace server
