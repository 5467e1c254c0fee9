/*
 * Translates between currencies and their codes through one table, whose order must match the
 * enumerator values.
 */
#include "Vastion/Enums.h"

#include <array>

namespace vastion::Enums {
namespace {

constexpr std::array<std::string_view, 7> CurrencyCodes{"GD", "EG", "TR", "FC", "FB", "CR", "CS"};

}  // namespace

std::string_view CurrencyCode(Currencies currency) {
  // A negative value becomes a huge index here, so it gives an empty view too.
  const auto index = static_cast<std::size_t>(currency);
  return index < CurrencyCodes.size() ? CurrencyCodes[index] : std::string_view();
}

std::optional<Currencies> CurrencyFromCode(std::string_view code) {
  for (std::size_t i = 0; i < CurrencyCodes.size(); ++i) {
    if (CurrencyCodes[i] == code) return static_cast<Currencies>(i);
  }
  return std::nullopt;
}

}  // namespace vastion::Enums
