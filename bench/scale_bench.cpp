// How the engine's own work grows with the stage: the generated shop stages
// of bench/assets (bench/make_scale_stages.py) with 610 and 6,100 scene
// objects, loaded with their first frame, stepped without rendering, and
// unloaded. Each figure of the larger stage should be ten times that of the
// smaller one.
#include "bench_support.h"

#include "platform/render/camera.h"
#include "platform/scene/stages.h"
#include "platform/scene/transform.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

using namespace platform;

namespace {

// Turns its object about +Y (degrees per second).
class BenchSpinner : public Behaviour {
  LIPSTICK_OBJECT(BenchSpinner, Behaviour)

 public:
  float speed = 0;
  void Transfer(FieldTransfer& t) override {
    Super::Transfer(t);
    t.Field("speed", speed);
  }
  void Update() override { GetTransform()->Rotate(Vector3{0, speed * bench::kFrame, 0}); }
};
LIPSTICK_REGISTER(BenchSpinner, "Bench.BenchSpinner");

// Turns its object to face the main camera, looked up every frame.
class BenchFaceCamera : public Behaviour {
  LIPSTICK_OBJECT(BenchFaceCamera, Behaviour)

 public:
  void Update() override {
    if (const Camera* eye = Camera::Main())
      GetTransform()->SetRotation(eye->GetTransform()->Rotation() * Quaternion::Euler({0, 180, 0}));
  }
};
LIPSTICK_REGISTER(BenchFaceCamera, "Bench.BenchFaceCamera");

std::string StageOf(const benchmark::State& state) { return "Scale" + std::to_string(state.range(0)); }

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ScaleLoad(benchmark::State& state) {
  auto engine = bench::MakeEngine({bench::BenchAssets()});
  const std::string stage = StageOf(state);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine->GetStages().Load(stage);
    engine->Step(bench::kFrame);
    state.SetIterationTime(Since(start));
    engine->GetStages().Load("Empty");
  }
}
BENCHMARK(BM_ScaleLoad)->Arg(610)->Arg(6100)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ScaleFrame(benchmark::State& state) {
  auto engine = bench::MakeEngine({bench::BenchAssets()});
  engine->GetStages().Load(StageOf(state));
  engine->RunFrames(10, bench::kFrame);
  for (auto _ : state) engine->Step(bench::kFrame);
}
BENCHMARK(BM_ScaleFrame)->Arg(610)->Arg(6100)->Unit(benchmark::kMillisecond);

void BM_ScaleUnload(benchmark::State& state) {
  auto engine = bench::MakeEngine({bench::BenchAssets()});
  const std::string stage = StageOf(state);
  for (auto _ : state) {
    engine->GetStages().Load(stage);
    engine->Step(bench::kFrame);
    const auto start = std::chrono::steady_clock::now();
    engine->GetStages().Load("Empty");
    state.SetIterationTime(Since(start));
  }
}
BENCHMARK(BM_ScaleUnload)->Arg(610)->Arg(6100)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
