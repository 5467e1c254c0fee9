#pragma once
// A headless engine on virtual time with a seeded generator, the shipped content and a fresh
// private folder, for tests of the framework and the game.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "Engine/Engine.h"
#include "Engine/Headless/HeadlessAudio.h"

namespace testsupport {

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override { StartEngine(); }
  void TearDown() override {
    engine.reset();
    std::filesystem::remove_all(dataDir);
  }

  // A new engine over the same private folder: the next run of the game on this device.
  void StartEngine() {
    engine.reset();
    if (dataDir.empty()) {
      // Made new, never reused: a folder another run left behind under a recycled process id
      // would hand this test a device that already holds progress.
      std::string pattern = (std::filesystem::temp_directory_path() / "pairly-test-XXXXXX").string();
      if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a test folder in /tmp");
      dataDir = pattern;
    }
    engine::EngineOptions options;
    options.app.persistentDataPath = dataDir.string();
    options.app.contentPath = PAIRLY_CONTENT_DIR;
    options.device = {"test-device-0001", "Desktop", "Linux"};
    options.seed = seed;
    if (startUtc) options.clock = std::make_unique<engine::VirtualClock>(*startUtc);
    auto audio = std::make_unique<engine::HeadlessAudio>();
    sound = audio.get();
    options.audio = std::move(audio);
    engine = std::make_unique<engine::Engine>(std::move(options));
    EngineStarted();
  }
  // Called with every new engine, before anything runs on it: a fixture makes there what its
  // run needs over the engine (the framework's or the game's context).
  virtual void EngineStarted() {}

  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine->RunFrame(1.0 / 60.0);
  }
  // Runs frames until `seconds` of virtual time have passed.
  void Advance(double seconds) {
    const double until = engine->time() + seconds;
    while (engine->time() + 1e-9 < until) engine->RunFrame(1.0 / 60.0);
  }

  // What the next StartEngine gives the engine: its generator's seed, and where its virtual
  // clock starts (none: the real time now).
  std::uint64_t seed = 1234;
  std::optional<engine::DateTime> startUtc;

  std::unique_ptr<engine::Engine> engine;
  engine::HeadlessAudio* sound = nullptr;
  std::filesystem::path dataDir;

 private:
};

}  // namespace testsupport
