/*
 * Binds the parts of a mission button, then lets separate calls set its lock, its finished mark
 * and its best time. Each setter passes over parts the layout lacks, and none of them touches what
 * the others show.
 */
#include "Scripts/UI/LevelUI.h"

#include <string>

#include "Engine/Layout/FieldBinder.h"
#include "Vastion/Utils/TimeHelper.h"

namespace pairly {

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
  // One flag drives both the button and the lock badge, so they cannot disagree.
  const bool open = !mission.IsLocked();
  if (m_caption != nullptr) m_caption->text = std::to_string(mission.MissionID());
  if (parentButton != nullptr) parentButton->interactable = open;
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
