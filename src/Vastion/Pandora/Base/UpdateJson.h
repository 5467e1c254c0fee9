#pragma once
// The update configuration title data ("UpdateConfig").
#include <optional>
#include <string>
#include <string_view>

#include "Vastion/Enums.h"

namespace vastion {

class UpdateJson {
 public:
  Enums::UpdateType updateType = Enums::UpdateType::UPDATE_MANDATORY;
  std::string latestVersion;

  // None when the text is not a JSON object; missing or mistyped keys keep their defaults.
  static std::optional<UpdateJson> FromJson(std::string_view text);
};

}  // namespace vastion
