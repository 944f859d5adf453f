// One frame of the first level stage on a notched phone (1125 x 2436): its
// gameplay, its safe-area panels, the banner's safe area checked every frame
// and the banner and its backdrop drawn, with and without rendering.
// Headless (SDL's off-screen driver, Mesa llvmpipe on the CPU).
#include "app/module_list.h"
#include "platform/render/graphics.h"
#include "platform/scene/engine.h"
#include "platform/scene/stages.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::unique_ptr<Engine> LevelOnAPhone() {
  EngineOptions options;  // the game's own assets folder
  options.userFolder = std::filesystem::temp_directory_path() / "lipstick-bench-level";
  options.clock = std::make_shared<ManualClock>();
  options.device = "iphone-x";
  options.headless = true;
  options.modules = app::GameModules();
  auto engine = std::make_unique<Engine>(options);
  engine->GetStages().Load(0);
  engine->RunFrames(10, kFrame);  // started, fitted, the banner shown
  return engine;
}

void BM_LevelFrameOnAPhone(benchmark::State& state) {
  auto engine = LevelOnAPhone();
  for (auto _ : state) {
    engine->Step(kFrame);
    // Count the drawing itself, not only handing it to the driver.
    Graphics::Finish();
  }
}
BENCHMARK(BM_LevelFrameOnAPhone)->Unit(benchmark::kMillisecond);

}  // namespace
