#pragma once
// One mission button of the campaign screen: shows the mission's number, lets it be pressed
// only while the mission is open, and marks it once it has been won, with its best time.
#include <optional>

#include "Engine/Core/Behaviour.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Text.h"
#include "Scripts/Base/Mission.h"
#include "Scripts/GameBehaviour.h"

namespace pairly {

class LevelUI : public GameBehaviour<> {
 public:
  engine::Button* parentButton = nullptr;

  void Awake() override;
  void SetDataUI(const Mission& mission);
  // A won mission: the one after it has been opened.
  void SetFinished(bool finished);
  // The quickest win in seconds, shown as m:ss; nothing shown without one.
  void SetBestTime(std::optional<int> seconds);

 private:
  engine::Text* m_caption = nullptr;
  engine::Element* m_lockBadge = nullptr;
  engine::Element* m_doneBadge = nullptr;
  engine::Text* m_bestTime = nullptr;
};

}  // namespace pairly
