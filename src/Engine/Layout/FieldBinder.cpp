/*
 * Looks up paths in the scope and reports each failure to the current engine; callers still get
 * null then and must allow for it.
 */
#include "Engine/Layout/FieldBinder.h"

#include "Engine/Engine.h"

namespace engine {

Element* FieldBinder::Find(const std::string& path) {
  Element* element = m_scope.Find(path);
  if (element == nullptr) Missing(path, "element");
  return element;
}

void FieldBinder::Missing(const std::string& path, const char* what) {
  Engine::Current().ReportMissingField(m_scope.Root().name() + ": " + m_owner + " finds no " + what + " for field \"" +
                                       path + "\"");
}

}  // namespace engine
