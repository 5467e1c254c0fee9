#pragma once
// A headless engine on virtual time over a temporary content folder, and a behaviour whose
// lifecycle steps run whatever a test hands it. Screens are built in code or from layout files
// the test writes into the content folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Core/Element.h"
#include "Engine/Engine.h"
#include "Engine/Headless/HeadlessAudio.h"
#include "Engine/Layout/LayoutLoader.h"
#include "Engine/Tasks/Task.h"
#include "Engine/Time/Clock.h"

namespace enginetest {

// A behaviour that runs the test's hooks at each step of its life.
class Probe : public engine::Behaviour {
 public:
  std::function<void(Probe&)> onAwake;
  std::function<void(Probe&)> onStart;
  std::function<void(Probe&)> onUpdate;
  std::function<void(Probe&)> onDestroy;
  std::function<void(bool)> onPause;

  void Awake() override { Run(onAwake); }
  void Start() override { Run(onStart); }
  void Update() override { Run(onUpdate); }
  void OnDestroy() override { Run(onDestroy); }
  void OnApplicationPause(bool paused) override {
    if (onPause) onPause(paused);
  }

 private:
  void Run(const std::function<void(Probe&)>& hook) {
    if (hook) hook(*this);
  }
};

// Names a parameterised test after its case's `name`.
struct CaseName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& testCase) const {
    return testCase.param.name;
  }
};

// A task that runs `action` once in each of its steps, forever.
inline engine::Task EveryStep(std::function<void()> action) {
  for (;;) {
    action();
    co_await engine::NextFrame();
  }
}

class EngineTest : public ::testing::Test {
 protected:
  // 2024-05-01 12:00:00 UTC: a fixed start, so that date readings do not depend on the day.
  static constexpr std::int64_t StartUnixSeconds = 1714564800;

  EngineTest() {
    // Made new, never reused: a folder another run left behind must not leak into this test.
    std::string pattern = (std::filesystem::temp_directory_path() / "pairly-engine-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a test folder in /tmp");
    contentDir = pattern;
    std::filesystem::create_directories(contentDir / "layouts" / "prefabs");
    engine::EngineOptions options;
    options.app.contentPath = contentDir.string();
    options.app.persistentDataPath = (contentDir / "data").string();
    options.seed = 42;
    auto virtualClock = std::make_unique<engine::VirtualClock>(
        engine::DateTime::FromUnixTicks(StartUnixSeconds * engine::DateTime::TicksPerSecond));
    clock = virtualClock.get();
    options.clock = std::move(virtualClock);
    auto recorder = std::make_unique<engine::HeadlessAudio>();
    audio = recorder.get();
    options.audio = std::move(recorder);
    engine = std::make_unique<engine::Engine>(std::move(options));
  }

  ~EngineTest() override {
    engine.reset();
    std::filesystem::remove_all(contentDir);
  }

  void Frames(int count, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i) engine->RunFrame(seconds);
  }

  // What the next frame throws, or "" when it runs through.
  std::string FrameFailure() {
    try {
      engine->RunFrame(1.0 / 60.0);
    } catch (const std::exception& error) {
      return error.what();
    }
    return "";
  }

  // A screen built in code: a root named after the screen, filled in by `build`.
  void RegisterScreen(const std::string& name, std::function<void(engine::Element&)> build) {
    engine->screens().Register(name, [name, build] {
      auto root = std::make_unique<engine::Element>(name);
      root->size = {1280, 720};
      if (build) build(*root);
      return root;
    });
  }
  // A screen built from content/layouts/<name>.json.
  void RegisterLayoutScreen(const std::string& name) {
    engine->screens().Register(name, [name] { return engine::LayoutLoader::LoadScreen(name); });
  }
  // Loads `name` and runs the frame that puts it in place.
  void ShowScreen(const std::string& name) {
    engine->LoadScene(name);
    Frames(1);
  }

  void WriteFile(const std::filesystem::path& relative, const std::string& text) {
    const auto path = contentDir / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  void WriteLayout(const std::string& name, const std::string& json) { WriteFile("layouts/" + name + ".json", json); }
  void WritePrefab(const std::string& name, const std::string& json) {
    WriteFile("layouts/prefabs/" + name + ".json", json);
  }

  // A root that survives screen changes, as a manager lives.
  Probe& AddManager(const std::string& name) {
    auto element = std::make_unique<engine::Element>(name);
    auto& probe = element->AddComponent<Probe>();
    engine::Element& root = engine->world().AttachRoot(std::move(element));
    engine->DontDestroyOnLoad(root);
    return probe;
  }

  // What the hooks of a test record. Held here, so that it outlives the engine: hooks may still
  // run while the engine goes (OnDestroy).
  std::vector<std::string> log;
  std::filesystem::path contentDir;
  engine::VirtualClock* clock = nullptr;
  engine::HeadlessAudio* audio = nullptr;
  std::unique_ptr<engine::Engine> engine;

 private:
};

}  // namespace enginetest
