// The application and device facade over the running engine.
#include <gmock/gmock.h>

#include "Engine/App/Application.h"
#include "Engine/EngineTestFixture.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;
using ApplicationTest = EngineTest;

TEST_F(ApplicationTest, TheHeadlessUrlOpenerRecordsWhatWasOpened) {
  engine::Application::OpenURL("mailto:support@example.com");
  engine::Application::OpenURL("https://example.com/privacy");
  EXPECT_THAT(engine::Application::openedUrls(),
              ElementsAre("mailto:support@example.com", "https://example.com/privacy"));
}

TEST_F(ApplicationTest, QuitIsRequestedNotForced) {
  EXPECT_FALSE(engine::Application::isQuitting());
  engine::Application::Quit();
  EXPECT_TRUE(engine::Application::isQuitting());
  Frames(1);  // the frame loop still runs; the program decides when to stop
}

TEST_F(ApplicationTest, FoldersAndIdentifiersComeFromTheEnginesOptions) {
  EXPECT_EQ(engine::Application::contentPath(), contentDir.string());
  EXPECT_EQ(engine::Application::persistentDataPath(), (contentDir / "data").string());
  EXPECT_EQ(engine::Application::identifier(), "com.pairly.game");
  EXPECT_EQ(engine::Application::version(), "1.0.0");
}

TEST(ApplicationWithoutEngineTest, OnlyOneEngineRunsAtATime) {
  EXPECT_FALSE(engine::Engine::HasCurrent());
  {
    engine::Engine first{engine::EngineOptions{}};
    EXPECT_EQ(&engine::Engine::Current(), &first);
    EXPECT_THROW(engine::Engine{engine::EngineOptions{}}, std::logic_error);
    EXPECT_EQ(&engine::Engine::Current(), &first);
  }
  EXPECT_FALSE(engine::Engine::HasCurrent());
  EXPECT_THROW(engine::Engine::Current(), std::logic_error);
}

}  // namespace
}  // namespace enginetest
