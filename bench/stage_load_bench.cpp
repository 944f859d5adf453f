// Loading a real level stage (meshes, materials, colliders, cameras, the UI
// and the game's components) and running its first frame, the old level's
// teardown included: Level1 and Level2 in turn, each replacing the other.
#include "bench_support.h"

#include "platform/render/graphics.h"
#include "platform/scene/stages.h"

#include <benchmark/benchmark.h>

using namespace platform;

namespace {

void BM_LevelStageLoad(benchmark::State& state) {
  auto engine = bench::MakeEngine({bench::GameAssets()});
  const char* levels[] = {"Level1", "Level2"};
  int next = 0;
  for (auto _ : state) {
    engine->GetStages().Load(levels[next]);
    engine->Step(bench::kFrame);
    Graphics::Finish();
    next = 1 - next;
  }
}
BENCHMARK(BM_LevelStageLoad)->Unit(benchmark::kMillisecond);

}  // namespace
