#pragma once
// Weak references to engine objects that may be destroyed while others still point at them
// (a popup's screen unloaded, an element deleted at the end of a frame).
#include <memory>

namespace engine {

// Every engine object carries a life token; a Ref sees it expire when the object dies.
class LifeToken {
 public:
  LifeToken() : m_token(std::make_shared<char>(0)) {}
  LifeToken(const LifeToken&) : LifeToken() {}  // a copy is a new object with a life of its own
  LifeToken& operator=(const LifeToken&) { return *this; }
  std::weak_ptr<char> Watch() const { return m_token; }

 private:
  std::shared_ptr<char> m_token;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: a null Ref reads naturally
  template <class U>
  Ref(U* object) : m_object(object), m_life(object ? object->Life().Watch() : std::weak_ptr<char>()) {}  // NOLINT

  T* get() const { return m_life.expired() ? nullptr : m_object; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // Whether this Ref was ever set, even if its object has since died.
  bool WasSet() const { return m_object != nullptr; }
  void reset() { *this = Ref(); }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

 private:
  T* m_object = nullptr;
  std::weak_ptr<char> m_life;
};

}  // namespace engine
