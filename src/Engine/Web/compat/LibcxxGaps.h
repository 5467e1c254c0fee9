// What emscripten 3.1.6's libc++ 13 lacks of C++20 and the code uses, given to every source
// of the browser build (forced include; the web's include path only). Each piece does what the
// standard says; remove it with the newer toolchain.
#pragma once
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <system_error>
#include <type_traits>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {

template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

// Under a lock, as other standard libraries make it.
template <class T>
class atomic<shared_ptr<T>> {
 public:
  atomic() noexcept = default;
  atomic(shared_ptr<T> value) noexcept : m_value(std::move(value)) {}
  atomic(const atomic&) = delete;
  atomic& operator=(const atomic&) = delete;
  shared_ptr<T> load(memory_order = memory_order_seq_cst) const noexcept {
    lock_guard lock(m_mutex);
    return m_value;
  }
  void store(shared_ptr<T> value, memory_order = memory_order_seq_cst) noexcept {
    lock_guard lock(m_mutex);
    m_value.swap(value);
  }
  shared_ptr<T> exchange(shared_ptr<T> value, memory_order = memory_order_seq_cst) noexcept {
    lock_guard lock(m_mutex);
    m_value.swap(value);
    return value;
  }
  operator shared_ptr<T>() const noexcept { return load(); }
  void operator=(shared_ptr<T> value) noexcept { store(std::move(value)); }

 private:
  mutable mutex m_mutex;
  shared_ptr<T> m_value;
};

// Floating-point text: the shortest decimal that reads back to the same value, and reading
// one in the plain (fixed or scientific) format. The page's C library is always in the "C"
// locale, so strtod and printf read and write '.' whatever the browser's language.
template <class Float>
  requires is_floating_point_v<Float>
to_chars_result to_chars(char* first, char* last, Float value) {
  char text[64];
  int length = 0;
  for (int digits = 1; digits <= 17; ++digits) {
    length = snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (static_cast<Float>(strtod(text, nullptr)) == value) break;
  }
  if (length < 0 || length > last - first) return {last, errc::value_too_large};
  memcpy(first, text, static_cast<size_t>(length));
  return {first + length, errc{}};
}

template <class Float>
  requires is_floating_point_v<Float>
from_chars_result from_chars(const char* first, const char* last, Float& value) {
  // strtod reads more than from_chars takes (spaces, a '+', hexadecimal, "inf" and "nan").
  if (first == last || !(*first == '-' || *first == '.' || (*first >= '0' && *first <= '9'))) {
    return {first, errc::invalid_argument};
  }
  char text[128];
  const size_t length = min(static_cast<size_t>(last - first), sizeof text - 1);
  for (size_t i = 0; i < length; ++i) {
    const char c = first[i];
    if (c == 'x' || c == 'X' || c == 'n' || c == 'N' || c == 'i' || c == 'I') {
      text[i] = '\0';
      break;
    }
    text[i] = c;
  }
  text[length] = '\0';
  char* end = nullptr;
  const double read = strtod(text, &end);
  if (end == text) return {first, errc::invalid_argument};
  value = static_cast<Float>(read);
  if (!isfinite(value)) return {first + (end - text), errc::result_out_of_range};
  return {first + (end - text), errc{}};
}

namespace ranges {
struct AnyOfGap {
  template <class Range, class Predicate>
  bool operator()(Range&& range, Predicate predicate) const {
    return std::any_of(std::begin(range), std::end(range), std::move(predicate));
  }
};
inline constexpr AnyOfGap any_of{};
}  // namespace ranges

}  // namespace std
#endif
