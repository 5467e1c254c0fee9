// Every layout the game ships builds, and every screen finds all the fields it needs in it.
#include <filesystem>

#include "Engine/Layout/LayoutLoader.h"
#include "Engine/Ui/ScrollList.h"
#include "Engine/Ui/Container.h"
#include "Support/GameFixture.h"

namespace pairly {
namespace {

// The shipped build's screens and a cheat build's, so that the cheat layouts are checked too.
class LayoutsTest : public testsupport::GameFixture {
 protected:
  void RegisterEveryScreen() {
    RegisterScreens(*engine, *context);
    RegisterCheatScreens(*engine);
  }
};

TEST_F(LayoutsTest, EveryScreenLoadsAndBindsItsFields) {
  RegisterEveryScreen();
  // A screen that cannot be loaded stays off the screen; the log says why.
  engine->onError.AddListener([](const std::string& line) { ADD_FAILURE() << line; });
  const auto names = engine->screens().Names();
  ASSERT_FALSE(names.empty());
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    engine->LoadScene(name);
    EXPECT_NO_THROW(Frames(1));
    EXPECT_EQ(engine->activeScene(), name);
  }
}

TEST_F(LayoutsTest, EveryLayoutFileIsAScreenAndEveryPrefabBuilds) {
  RegisterEveryScreen();
  const std::filesystem::path folder = std::string(PAIRLY_CONTENT_DIR) + "/layouts";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    EXPECT_TRUE(engine->screens().Has(entry.path().stem().string())) << entry.path();
  }
  for (const auto& entry : std::filesystem::directory_iterator(folder / "prefabs")) {
    SCOPED_TRACE(entry.path().string());
    EXPECT_NO_THROW(engine::LayoutLoader::LoadPrefab(entry.path().stem().string()));
  }
}

TEST_F(LayoutsTest, ElementsStayOnTheCanvas) {
  RegisterEveryScreen();
  for (const auto& name : engine->screens().Names()) {
    auto root = engine::LayoutLoader::LoadScreen(name);
    // Where the grids and stacks put their children, every child shown.
    engine::Container::ArrangeTree(*root);
    std::vector<const engine::Element*> pending{root.get()};
    while (!pending.empty()) {
      const engine::Element* element = pending.back();
      pending.pop_back();
      const engine::Rect rect = element->WorldRect();
      EXPECT_GE(rect.xMin, -640.5f) << element->Path();
      EXPECT_LE(rect.xMax(), 640.5f) << element->Path();
      EXPECT_GE(rect.yMin, -360.5f) << element->Path();
      EXPECT_LE(rect.yMax(), 360.5f) << element->Path();
      // A scrolling list shows its entries only inside itself, which is on the canvas.
      if (element->GetComponent<engine::ScrollList>() != nullptr) continue;
      for (const auto& child : element->children()) pending.push_back(child.get());
    }
  }
}

}  // namespace
}  // namespace pairly
