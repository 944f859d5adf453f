// What the benchmarks share: a headless engine on a manual clock, over the
// game's assets or the benchmarks' own, with its user folder in /tmp.
#pragma once

#include "app/module_list.h"
#include "platform/render/camera.h"
#include "platform/scene/engine.h"

#include <filesystem>
#include <memory>
#include <string>

namespace bench {

// The game's own assets (its level stages and resources).
inline std::filesystem::path GameAssets() { return LIPSTICK_ASSETS_DIR; }
// The benchmarks' generated stages (bench/assets).
inline std::filesystem::path BenchAssets() { return LIPSTICK_BENCH_ASSETS_DIR; }
// A folder with neither stages nor resources.
inline std::filesystem::path NoAssets() { return std::filesystem::temp_directory_path() / "lipstick-bench-empty"; }

struct EngineSetup {
  std::filesystem::path assets = NoAssets();
  int screenWidth = 720;
  int screenHeight = 1280;
  // Draw the screen in every frame, as a window does (headless engines
  // draw only the frames that are read).
  bool drawEveryFrame = false;
};

inline std::unique_ptr<platform::Engine> MakeEngine(const EngineSetup& setup = {}) {
  platform::EngineOptions options;
  options.assetsFolder = setup.assets;
  options.userFolder = std::filesystem::temp_directory_path() / "lipstick-bench-user";
  options.clock = std::make_shared<platform::ManualClock>();
  options.headless = true;
  options.modules = app::GameModules();
  options.screenWidth = setup.screenWidth;
  options.screenHeight = setup.screenHeight;
  options.drawUnseenFrames = setup.drawEveryFrame;
  return std::make_unique<platform::Engine>(options);
}

inline constexpr float kFrame = 1.0f / 60.0f;

// Makes the next frame's picture differ from the last one's, so that it is
// drawn however still the stage stands (a frame that changes nothing is not
// drawn again): the main camera's background turns one step of 255 lighter
// or darker, in turn. For the cost of drawing a frame.
inline void ChangePicture() {
  platform::Camera* camera = platform::Camera::Main();
  if (camera == nullptr) return;
  static bool lighter = false;
  lighter = !lighter;
  camera->backgroundColor.b += (lighter ? 1.0f : -1.0f) / 255;
}

}  // namespace bench
