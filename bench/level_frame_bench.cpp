// One frame of the first level stage, drawn as a window draws it (headless:
// SDL's off-screen driver, Mesa llvmpipe on the CPU): at 720 x 1280 with its
// overdraw (fragments written over the screen's pixels), the same for its
// result screen, and on a notched phone (1125 x 2436) with its safe-area
// panels, the banner's safe area checked every frame and the banner and its
// backdrop drawn. Every frame is drawn (ChangePicture).
#include "app/module_list.h"
#include "bench_support.h"

#include "platform/input/input.h"
#include "platform/render/graphics.h"
#include "platform/render/screen.h"
#include "platform/scene/engine.h"
#include "platform/scene/stages.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

using namespace platform;

namespace {

// Level 1 after its first frames; with `finished`, on its result screen.
std::unique_ptr<Engine> Level1(const std::string& device, bool finished = false) {
  EngineOptions options;  // the game's own assets folder
  options.userFolder = std::filesystem::temp_directory_path() / "lipstick-bench-level";
  options.clock = std::make_shared<ManualClock>();
  options.device = device;
  options.headless = true;
  options.modules = app::GameModules();
  options.drawUnseenFrames = true;
  auto engine = std::make_unique<Engine>(options);
  engine->GetStages().Load(0);
  engine->RunFrames(10, bench::kFrame);  // started, fitted, the banner shown
  if (finished) {
    // The level's finish key; the result screen has faded in some 300 frames later.
    Input::Queue(InputEvent::KeyDown(Key::Space));
    engine->Step(bench::kFrame);
    Input::Queue(InputEvent::KeyUp(Key::Space));
    engine->RunFrames(320, bench::kFrame);
  }
  Graphics::Finish();
  return engine;
}

// Frames of the engine, each drawn and waited for; false (after saying so)
// when a frame was not drawn.
bool DrawnFrames(benchmark::State& state, Engine& engine) {
  const std::uint64_t before = Graphics::DrawnFrames();
  for (auto _ : state) {
    bench::ChangePicture();
    engine.Step(bench::kFrame);
    // Count the drawing itself, not only handing it to the driver.
    Graphics::Finish();
  }
  if (Graphics::DrawnFrames() - before == static_cast<std::uint64_t>(state.iterations())) return true;
  state.SkipWithError("a frame was not drawn");
  return false;
}

// Arg: 1 on the result screen.
void BM_LevelFrameDrawn(benchmark::State& state) {
  auto engine = Level1("", state.range(0) != 0);
  if (!DrawnFrames(state, *engine)) return;
  if (const auto fragments = Graphics::CountScreenFragments())
    state.counters["overdraw"] = static_cast<double>(*fragments) / (Screen::Width() * Screen::Height());
}
BENCHMARK(BM_LevelFrameDrawn)->ArgName("result")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LevelFrameOnAPhone(benchmark::State& state) {
  auto engine = Level1("iphone-x");
  DrawnFrames(state, *engine);
}
BENCHMARK(BM_LevelFrameOnAPhone)->Unit(benchmark::kMillisecond);

}  // namespace
