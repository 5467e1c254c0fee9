#pragma once
// The game-services SDK's own achievements screen, drawn over the game's current screen: one
// row per incremental achievement the service holds for the account, with its steps. It goes
// with the screen it was opened over, and closes with its button.
#include <optional>
#include <vector>

#include "Engine/Core/Ref.h"
#include "Platform/GameServices/AchievementProgress.h"

namespace engine {
class Element;
class Engine;
}  // namespace engine

namespace platform {

class AchievementsOverview {
 public:
  static constexpr const char* PREFAB = "GameServicesAchievements";
  static constexpr const char* ROW_PREFAB = "GameServicesAchievementRow";

  // `achievements`: none when the service could not be read. A second Show replaces the first.
  void Show(engine::Engine& engine, const std::optional<std::vector<AchievementProgress>>& achievements);
  void Close();
  bool IsShown() const;

 private:
  engine::Ref<engine::Element> m_root;
};

}  // namespace platform
