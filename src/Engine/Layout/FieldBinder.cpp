#include "Engine/Layout/FieldBinder.h"

#include <utility>

namespace engine {
namespace {

std::vector<std::string>& Errors() {
  static std::vector<std::string> errors;
  return errors;
}

}  // namespace

Element* FieldBinder::Find(const std::string& path) {
  Element* element = m_scope.Find(path);
  if (element == nullptr) Missing(path, "element");
  return element;
}

void FieldBinder::Missing(const std::string& path, const char* what) {
  Errors().push_back(m_scope.Root().name() + ": " + m_owner + " finds no " + what + " for field \"" + path + "\"");
}

std::vector<std::string> FieldBinder::TakeErrors() { return std::exchange(Errors(), {}); }

}  // namespace engine
