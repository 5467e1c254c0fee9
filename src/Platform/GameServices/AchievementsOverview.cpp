#include "Platform/GameServices/AchievementsOverview.h"

#include <string>

#include "Engine/Engine.h"
#include "Engine/Layout/LayoutLoader.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Text.h"

namespace platform {
namespace {

void SetText(engine::Element& root, const char* path, const std::string& value) {
  engine::Element* element = root.Find(path);
  if (element == nullptr) throw engine::LayoutError(std::string(AchievementsOverview::PREFAB) + " lacks " + path);
  if (auto* text = element->GetComponentInChildren<engine::Text>()) text->text = value;
}

std::string StepsText(std::int64_t steps) { return std::to_string(steps) + (steps == 1 ? " step" : " steps"); }

void AddRows(engine::Element& root, const std::vector<AchievementProgress>& achievements) {
  engine::Element* list = root.Find("listAchievements");
  if (list == nullptr) throw engine::LayoutError(std::string(AchievementsOverview::PREFAB) + " lacks listAchievements");
  for (std::size_t i = 0; i < achievements.size(); ++i) {
    auto row = engine::LayoutLoader::LoadPrefab(AchievementsOverview::ROW_PREFAB);
    row->SetName("rowAchievement[" + std::to_string(i) + "]");
    SetText(*row, "txtAchievement", achievements[i].achievementId);
    SetText(*row, "txtSteps", StepsText(achievements[i].currentSteps));
    list->AdoptChild(std::move(row));
  }
}

}  // namespace

void AchievementsOverview::Show(engine::Engine& engine,
                                const std::optional<std::vector<AchievementProgress>>& achievements) {
  Close();
  auto root = engine::LayoutLoader::LoadPrefab(PREFAB);
  if (!achievements) {
    SetText(*root, "txtEmpty", "The achievements cannot be read now. Try again later.");
    root->Find("txtEmpty")->SetActive(true);
  } else if (achievements->empty()) {
    SetText(*root, "txtEmpty", "No achievement progress yet.");
    root->Find("txtEmpty")->SetActive(true);
  } else {
    AddRows(*root, *achievements);
    SetText(*root, "txtSummary", std::to_string(achievements->size()) + " in progress");
  }
  auto* close = root->Find("btnClose")->GetComponent<engine::Button>();
  // Closes through the element itself: the button may outlive this object at the end of a run.
  close->onClick.AddListener([self = engine::Ref<engine::Element>(root.get())] {
    if (engine::Element* shown = self.get()) shown->Destroy();
  });
  // On top of the current screen and its popups, and gone when the screen goes.
  const std::vector<engine::Element*> screen = engine.world().ScreenRoots();
  if (screen.empty()) {
    root->MarkDontDestroyOnLoad();
    m_root = &engine.world().AttachRoot(std::move(root));
  } else {
    m_root = &screen.back()->AdoptChild(std::move(root));
  }
}

void AchievementsOverview::Close() {
  if (engine::Element* root = m_root.get()) root->Destroy();
  m_root.reset();
}

bool AchievementsOverview::IsShown() const {
  engine::Element* root = m_root.get();
  return root != nullptr && !root->destroyRequested();
}

}  // namespace platform
