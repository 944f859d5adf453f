// A headless engine on a manual clock, with its own temporary assets and
// user folders, for tests that step frames at a fixed delta.
#pragma once

#include "platform/base/log.h"
#include "platform/scene/engine.h"
#include "platform/storage/storage.h"
#include "support/suite_modules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace testing_support {

inline std::filesystem::path MakeTempFolder(const std::string& prefix) {
  std::random_device seed;
  const auto folder =
      std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(seed()) + "-" + std::to_string(seed()));
  std::filesystem::create_directories(folder);
  return folder;
}

// SDL without a display or a sound card, even where a developer has both;
// a driver chosen in the environment is kept.
inline void UseHeadlessDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// The options of a headless engine on the game's own assets folder, with
// the suite's modules, on a manual clock, keeping its user files in `user`;
// a test changes the screen or the device before it makes the engine.
inline platform::EngineOptions GameEngineOptions(const std::filesystem::path& user) {
  UseHeadlessDrivers();
  platform::EngineOptions options;
  options.assetsFolder = LIPSTICK_ASSETS_DIR;
  options.userFolder = user;
  options.clock = std::make_shared<platform::ManualClock>();
  options.headless = true;
  options.modules = SuiteModules();
  return options;
}

class EngineTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  EngineTest() : root_(MakeTempFolder("lipstick-test")) {
    std::filesystem::create_directories(Assets() / "resources");
    std::filesystem::create_directories(Assets() / "stages");
  }
  ~EngineTest() override {
    engine_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  std::filesystem::path Assets() const { return root_ / "assets"; }
  std::filesystem::path UserFolder() const { return root_ / "user"; }

  // Writes a stage file; call before the engine is made if the build list changes.
  void WriteStage(const std::string& name, const std::string& json) {
    platform::Files::WriteText(Assets() / "stages" / (name + ".json"), json);
  }
  void WriteBuildList(const std::string& json) {
    platform::Files::WriteText(Assets() / "stages" / "build_list.json", json);
  }
  void WriteResource(const std::string& relative, const std::string& text) {
    platform::Files::WriteText(Assets() / "resources" / relative, text);
  }

  platform::Engine& Engine() {
    if (!engine_) {
      platform::EngineOptions options;
      options.assetsFolder = Assets();
      options.userFolder = UserFolder();
      options.clock = std::make_shared<platform::ManualClock>();
      options.headless = true;  // tests never open a window on a developer's desktop
      options.modules = SuiteModules();
      options.modules.insert(options.modules.end(), testModules_.begin(), testModules_.end());
      engine_ = std::make_unique<platform::Engine>(options);
    }
    return *engine_;
  }
  void Frames(int n = 1) { Engine().RunFrames(n, kFrame); }
  void RestartEngine() {
    engine_.reset();
    Engine();
  }

  // The test's own types (components and assets its stages name), registered
  // by every engine the fixture makes after the suite's modules. Call before
  // the first Engine().
  void AddTestModule(platform::ModuleInit init) { testModules_.push_back(init); }

  platform::LogCapture log_;

 private:
  std::vector<platform::ModuleInit> testModules_;
  std::filesystem::path root_;
  std::unique_ptr<platform::Engine> engine_;
};

}  // namespace testing_support
