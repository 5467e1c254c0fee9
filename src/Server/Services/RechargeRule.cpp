#include "Server/Services/RechargeRule.h"

#include <limits>

namespace server {

RechargeRule::Outcome RechargeRule::Apply(const CurrencyDef& currency, std::int64_t amount, std::int64_t updatedAtMs,
                                          std::int64_t nowMs) {
  if (!currency.Recharges() || amount >= currency.rechargeMax) return {amount, nowMs, 0, 0};
  std::int64_t periodMs = 0;
  if (__builtin_mul_overflow(currency.rechargePeriodSeconds, std::int64_t{1000}, &periodMs)) {
    periodMs = std::numeric_limits<std::int64_t>::max();
  }
  if (updatedAtMs > nowMs) updatedAtMs = nowMs;
  std::int64_t elapsed = 0;
  if (__builtin_sub_overflow(nowMs, updatedAtMs, &elapsed)) elapsed = std::numeric_limits<std::int64_t>::max();
  const std::int64_t periods = elapsed / periodMs;
  // Compared against the room left rather than added, so a gap of any length cannot overflow.
  if (periods >= currency.rechargeMax - amount) return {currency.rechargeMax, nowMs, currency.rechargeMax - amount, 0};
  const std::int64_t updated = updatedAtMs + periods * periodMs;
  std::int64_t next = 0;
  if (__builtin_add_overflow(updated, periodMs, &next)) next = std::numeric_limits<std::int64_t>::max();
  return {amount + periods, updated, periods, next};
}

}  // namespace server
