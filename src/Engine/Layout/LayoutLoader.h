#pragma once
// Builds element trees from layout files (content/layouts/<Name>.json): positions, sizes,
// images, texts, controls, grids and stacks, sounds, the behaviour classes on elements, and
// prefabs (content/layouts/prefabs/<Name>.json) included by name.
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Engine/Core/Element.h"

namespace engine {

// A layout that cannot be built: a content error, caught by the tests that load every layout.
class LayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LayoutLoader {
 public:
  // The screen layout `name`, from the content folder.
  static std::unique_ptr<Element> LoadScreen(const std::string& name);
  static std::unique_ptr<Element> LoadPrefab(const std::string& name);
  static std::unique_ptr<Element> Build(const nlohmann::json& node, const std::string& source);
};

}  // namespace engine
