// A copy of the game's own assets in a temporary folder, to be damaged as a
// careless author or a broken install would, and a headless engine on it
// with a small screen (the levels play the same, only faster to draw).
#pragma once

#include "support/engine_fixture.h"

#include "platform/scene/engine.h"
#include "platform/storage/storage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace testing_support {

class DamagedAssets {
 public:
  DamagedAssets() : root_(MakeTempFolder("lipstick-damaged")) {
    std::filesystem::copy(LIPSTICK_ASSETS_DIR, Folder(), std::filesystem::copy_options::recursive);
  }
  ~DamagedAssets() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  DamagedAssets(const DamagedAssets&) = delete;
  DamagedAssets& operator=(const DamagedAssets&) = delete;

  std::filesystem::path Folder() const { return root_ / "assets"; }
  std::filesystem::path UserFolder() const { return root_ / "user"; }

  // Replaces the first `from` in the file (a path under the assets folder).
  void Replace(const std::string& file, const std::string& from, const std::string& to) const {
    auto text = platform::Files::ReadText(Folder() / file);
    ASSERT_TRUE(text) << file;
    const auto at = text->find(from);
    ASSERT_NE(at, std::string::npos) << "'" << from << "' is not in " << file;
    text->replace(at, from.size(), to);
    ASSERT_TRUE(platform::Files::WriteText(Folder() / file, *text));
  }

  // Writes the whole file (a path under the assets folder).
  void Write(const std::string& file, const std::string& text) const {
    ASSERT_TRUE(platform::Files::WriteText(Folder() / file, text));
  }

  // Moves a file (paths under the assets folder).
  void Rename(const std::string& from, const std::string& to) const {
    std::filesystem::rename(Folder() / from, Folder() / to);
  }

  // A headless engine on the copy, stepped by a manual clock.
  std::unique_ptr<platform::Engine> MakeEngine(int screenWidth = 180, int screenHeight = 320) const {
    testing_support::UseHeadlessDrivers();
    platform::EngineOptions options;
    options.assetsFolder = Folder();
    options.userFolder = UserFolder();
    options.clock = std::make_shared<platform::ManualClock>();
    options.headless = true;
    options.modules = testing_support::SuiteModules();
    options.screenWidth = screenWidth;
    options.screenHeight = screenHeight;
    return std::make_unique<platform::Engine>(options);
  }

 private:
  std::filesystem::path root_;
};

}  // namespace testing_support
