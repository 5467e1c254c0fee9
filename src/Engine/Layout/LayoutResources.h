#pragma once
// The resources a layout hands to its screen ("resources": {"missionDataFile": "tables/missions"}):
// text resources, sound clips and lists of them, by field name.
#include <map>
#include <string>
#include <vector>

#include "Engine/Core/Component.h"

namespace engine {

class LayoutResources : public Component {
 public:
  std::map<std::string, std::vector<std::string>> entries;

  const std::vector<std::string>* Find(const std::string& field) const {
    auto it = entries.find(field);
    return it == entries.end() ? nullptr : &it->second;
  }
};

}  // namespace engine
