#pragma once
// Finds a behaviour's fields by name in its layout when it wakes. A field that is missing is
// reported to the engine as a clear error naming the layout and the field; a screen load then
// fails with all of its own at once (Engine::ReportMissingField).
#include <string>

#include "Engine/Core/Element.h"

namespace engine {

class FieldBinder {
 public:
  FieldBinder(Element& scope, std::string owner) : m_scope(scope), m_owner(std::move(owner)) {}

  Element* Find(const std::string& path);
  template <class T>
  T* Get(const std::string& path) {
    Element* element = m_scope.Find(path);
    T* component = element ? element->GetComponent<T>() : nullptr;
    if (component == nullptr) Missing(path, element == nullptr ? "element" : "component");
    return component;
  }

 private:
  void Missing(const std::string& path, const char* what);
  Element& m_scope;
  std::string m_owner;
};

}  // namespace engine
