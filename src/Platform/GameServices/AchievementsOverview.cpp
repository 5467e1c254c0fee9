/*
 * Builds the achievements screen from two prefabs and hangs it on the element tree. Show() closes
 * the overview it opened before, fills a detached tree with either rows and a summary or a single
 * message, wires the close button and only then attaches the tree, so a LayoutError for a missing
 * element leaves nothing half-built on screen. Once attached, the tree belongs to the world or to
 * the current screen, and m_root only refers to it.
 */
#include "Platform/GameServices/AchievementsOverview.h"

#include <algorithm>
#include <string>

#include "Engine/Engine.h"
#include "Engine/Layout/LayoutLoader.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/Text.h"

namespace platform {
namespace {

// A missing element throws, while an element with no Text in it is left as it is.
void SetText(engine::Element& root, const char* path, const std::string& value) {
  engine::Element* element = root.Find(path);
  if (element == nullptr) throw engine::LayoutError(std::string(AchievementsOverview::PREFAB) + " lacks " + path);
  if (auto* text = element->GetComponentInChildren<engine::Text>()) text->text = value;
}

// Unlocked wins over the counts. Otherwise 3 steps of 10 give "3 / 10"; with no total known, 1
// gives "1 step" and 3 gives "3 steps".
std::string StepsText(const AchievementProgress& achievement) {
  if (achievement.unlocked) return "Unlocked";
  if (achievement.totalSteps > 0) {
    return std::to_string(achievement.currentSteps) + " / " + std::to_string(achievement.totalSteps);
  }
  return std::to_string(achievement.currentSteps) + (achievement.currentSteps == 1 ? " step" : " steps");
}

// Unlocked rows stand out, as the platform's own overview shows them.
constexpr engine::Color UnlockedRow{222, 245, 233, 255};

void AddRows(engine::Element& root, const std::vector<AchievementProgress>& achievements) {
  engine::Element* list = root.Find("listAchievements");
  if (list == nullptr) throw engine::LayoutError(std::string(AchievementsOverview::PREFAB) + " lacks listAchievements");
  for (std::size_t i = 0; i < achievements.size(); ++i) {
    auto row = engine::LayoutLoader::LoadPrefab(AchievementsOverview::ROW_PREFAB);
    row->SetName("rowAchievement[" + std::to_string(i) + "]");
    const AchievementProgress& achievement = achievements[i];
    // An achievement without a name is shown by its id.
    SetText(*row, "txtAchievement", achievement.name.empty() ? achievement.achievementId : achievement.name);
    SetText(*row, "txtSteps", StepsText(achievement));
    if (auto* background = row->GetComponent<engine::Image>(); background != nullptr && achievement.unlocked) {
      background->color = UnlockedRow;
    }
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
    // Find() needs no null check here: SetText() would have thrown if txtEmpty were missing.
    root->Find("txtEmpty")->SetActive(true);
  } else if (achievements->empty()) {
    SetText(*root, "txtEmpty", "No achievement progress yet.");
    root->Find("txtEmpty")->SetActive(true);
  } else {
    AddRows(*root, *achievements);
    const auto unlocked = std::count_if(achievements->begin(), achievements->end(),
                                        [](const AchievementProgress& achievement) { return achievement.unlocked; });
    SetText(*root, "txtSummary", std::to_string(unlocked) + " of " + std::to_string(achievements->size()) + " unlocked");
  }
  auto* close = root->Find("btnClose")->GetComponent<engine::Button>();
  // Closes through the element itself: the button may outlive this object at the end of a run.
  close->onClick.AddListener([self = engine::Ref<engine::Element>(root.get())] {
    if (engine::Element* shown = self.get()) shown->Destroy();
  });
  // On top of the current screen and its popups, and gone when the screen goes.
  const std::vector<engine::Element*> screen = engine.world().ScreenRoots();
  // With no screen to own it, the overview becomes a root of its own; otherwise it is a child of
  // the last screen root. Either way `root` is moved from, so m_root is taken from the returned
  // reference.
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
  // An element can still be reachable after Destroy() was asked for, so the request alone already
  // counts as closed.
  return root != nullptr && !root->destroyRequested();
}

}  // namespace platform
