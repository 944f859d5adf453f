// Loading a stage of 500 scene objects and running its first frame.
#include "platform/base/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/stages.h"
#include "platform/storage/storage.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

using namespace platform;

namespace {

class BenchSpinner : public Behaviour {
  LIPSTICK_OBJECT(BenchSpinner, Behaviour)

 public:
  float speed = 0;
  Ref<Transform> target;
  void Transfer(FieldTransfer& t) override {
    Super::Transfer(t);
    t.Field("speed", speed);
    t.Field("target", target);
  }
  void Update() override { GetTransform()->Rotate(Vector3{0, speed, 0}); }
};
LIPSTICK_REGISTER(BenchSpinner, "Bench.BenchSpinner");

// 100 groups of a parent with four children; every object has a component.
std::string MakeStage(int groups) {
  std::string json = R"({"objects": [)";
  for (int g = 0; g < groups; ++g) {
    if (g) json += ",";
    json += R"({"id": "g)" + std::to_string(g) + R"(", "name": "Group", "position": [1, 2, 3], "components": [)" +
            R"({"type": "BenchSpinner", "speed": 1.5, "target": {"ref": "g0"}}], "children": [)";
    for (int c = 0; c < 4; ++c) {
      if (c) json += ",";
      json += R"({"name": "Child", "rotation": [0, 90, 0], "components": [{"type": "BenchSpinner", "speed": 2}]})";
    }
    json += "]}";
  }
  return json + "]}";
}

void BM_LoadStageOf500ObjectsAndRunItsFirstFrame(benchmark::State& state) {
  const auto root = std::filesystem::temp_directory_path() / "lipstick-bench-stage";
  Files::WriteText(root / "assets/stages/build_list.json", R"({"stages": ["Big", "Empty"]})");
  Files::WriteText(root / "assets/stages/Big.json", MakeStage(100));
  Files::WriteText(root / "assets/stages/Empty.json", R"({"objects": []})");
  EngineOptions options;
  options.assetsFolder = root / "assets";
  options.userFolder = root / "user";
  options.clock = std::make_shared<ManualClock>();
  Engine engine(options);
  for (auto _ : state) {
    engine.GetStages().Load("Big");
    engine.Step(1.0f / 60.0f);
    state.PauseTiming();
    engine.GetStages().Load("Empty");
    state.ResumeTiming();
  }
  state.SetLabel("500 scene objects, 500 components");
}
BENCHMARK(BM_LoadStageOf500ObjectsAndRunItsFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
