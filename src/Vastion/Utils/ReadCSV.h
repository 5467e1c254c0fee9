#pragma once
// Turns a master-data table shipped with the game into its data lines. Lines are returned
// whole; each reader splits them at semicolons itself.
#include <string>
#include <vector>

#include "Engine/Resources/TextResource.h"

namespace vastion {

class ReadCSV {
 public:
  // Every line after the header row, in order and unchanged, empty lines included. A line
  // ends at "\n", "\r" or "\r\n"; a terminator at the very end adds no empty line.
  std::vector<std::string> Read(const engine::TextResource& fileCSV) const;
};

}  // namespace vastion
