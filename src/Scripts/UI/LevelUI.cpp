#include "Scripts/UI/LevelUI.h"

#include <string>

#include "Engine/Layout/FieldBinder.h"
#include "Engine/Ui/Image.h"
#include "Vastion/Utils/TimeHelper.h"

namespace pairly {
namespace {

const engine::Color Open{255, 255, 255, 255};
const engine::Color Locked{0xA9, 0xB0, 0xC8, 255};
const engine::Color OpenInk{0x2E, 0x3B, 0x73, 255};
const engine::Color LockedInk{0x5E, 0x66, 0x85, 255};

}  // namespace

void LevelUI::Awake() {
  engine::FieldBinder bind(*element(), "LevelUI");
  // The component sits on the mission button itself.
  parentButton = bind.Get<engine::Button>("");
  m_caption = bind.Get<engine::Text>("label");
  m_lockBadge = bind.Find("imgLock");
  m_doneBadge = bind.Find("imgDone");
  m_bestTime = bind.Get<engine::Text>("txtBest");
}

void LevelUI::SetDataUI(const Mission& mission) {
  const bool open = !mission.IsLocked();
  if (m_caption != nullptr) m_caption->text = std::to_string(mission.MissionID());
  // A locked mission still takes the press, to say what opens it; it looks locked instead.
  if (parentButton != nullptr) {
    parentButton->interactable = true;
    if (auto* face = parentButton->element()->GetComponent<engine::Image>()) face->color = open ? Open : Locked;
  }
  if (m_caption != nullptr) m_caption->color = open ? OpenInk : LockedInk;
  if (m_lockBadge != nullptr) m_lockBadge->SetActive(!open);
}

void LevelUI::SetFinished(bool finished) {
  if (m_doneBadge != nullptr) m_doneBadge->SetActive(finished);
}

void LevelUI::SetBestTime(std::optional<int> seconds) {
  if (m_bestTime == nullptr) return;
  m_bestTime->element()->SetActive(seconds.has_value());
  // The text is cleared as well as hidden, so no time from an earlier fill remains.
  m_bestTime->text = seconds ? vastion::TimeHelper::MinSecText(*seconds) : "";
}

}  // namespace pairly
