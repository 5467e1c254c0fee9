/*
 * Turns a component's runtime type into a short readable class name.
 */
#include "Engine/Core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace engine {

std::string Component::TypeName() const { return ClassName(typeid(*this)); }

std::string ClassName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so it must be released with free.
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                        &std::free);
  // If demangling fails, the raw type name is used.
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Print the class name alone, without namespaces.
  const auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace engine
