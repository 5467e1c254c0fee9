#pragma once
// A value or the ApiError that explains why there is none. Services and storage return these so
// the caller decides; exceptions are kept for the truly unexpected.
#include <utility>
#include <variant>

#include "Server/ApiError.h"

namespace server {

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : m_value(std::move(value)) {}
  Result(ApiError error) : m_value(std::move(error)) {}

  bool ok() const { return m_value.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() & { return std::get<0>(m_value); }
  const T& value() const& { return std::get<0>(m_value); }
  T&& value() && { return std::get<0>(std::move(m_value)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() { return value(); }
  const ApiError& error() const { return std::get<1>(m_value); }

 private:
  std::variant<T, ApiError> m_value;
};

struct Ok {};

// Success without a value.
using Status = Result<Ok>;

}  // namespace server
