// The application and device facade over the running engine.
#include <gmock/gmock.h>

#include <chrono>
#include <thread>

#include "Engine/App/Application.h"
#include "Engine/App/DesktopUrlOpener.h"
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

// A link that could not be opened is told to the game in the next frame, whether the opener
// failed at once or its launcher ended in failure later.
struct LauncherCase {
  const char* name;
  const char* launcher;
  bool opens;
};

class DesktopOpenerTest : public ApplicationTest, public ::testing::WithParamInterface<LauncherCase> {};

TEST_P(DesktopOpenerTest, ALinkNoLauncherOpenedIsToldToTheGame) {
  engine->SetUrlOpener(std::make_unique<engine::DesktopUrlOpener>(GetParam().launcher));
  std::vector<std::string> notOpened;
  engine->onUrlNotOpened.AddListener([&](const std::string& url) { notOpened.push_back(url); });
  engine::Application::OpenURL("https://example.com/terms");
  // The launcher runs on its own; frames with a short pause let it end (a failure ends the
  // wait as soon as it is told).
  const int frames = GetParam().opens ? 50 : 2000;
  for (int frame = 0; frame < frames && notOpened.empty(); ++frame) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (GetParam().opens) {
    EXPECT_THAT(notOpened, ::testing::IsEmpty());
  } else {
    EXPECT_THAT(notOpened, ElementsAre("https://example.com/terms"));
  }
}

INSTANTIATE_TEST_SUITE_P(Launchers, DesktopOpenerTest,
                         ::testing::Values(LauncherCase{"Opens", "true", true},
                                           LauncherCase{"EndsInFailure", "false", false},
                                           LauncherCase{"IsMissing", "pairly-no-such-launcher", false}),
                         CaseName());

TEST_F(ApplicationTest, TheHeadlessOpenerToldToFailReportsEveryLink) {
  engine->SetUrlOpener(std::make_unique<engine::HeadlessUrlOpener>(false));
  std::vector<std::string> notOpened;
  engine->onUrlNotOpened.AddListener([&](const std::string& url) { notOpened.push_back(url); });
  engine::Application::OpenURL("https://example.com/privacy");
  EXPECT_THAT(notOpened, ::testing::IsEmpty()) << "told in the next frame, not in the middle of a press";
  Frames(1);
  EXPECT_THAT(notOpened, ElementsAre("https://example.com/privacy"));
  EXPECT_THAT(engine::Application::openedUrls(), ElementsAre("https://example.com/privacy"));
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
