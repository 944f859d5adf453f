// A ray cast straight down onto a subdivided plate mesh collider, as a paint
// tick does, alone and with other colliders in the world (every query reads
// every collider's transform first).
#include "app/module_list.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

using namespace platform;

namespace {

void BM_RaycastOntoSubdividedPlate(benchmark::State& state) {
  const auto root = std::filesystem::temp_directory_path() / "lipstick-bench-physics";
  EngineOptions options;
  options.assetsFolder = root / "assets";
  options.userFolder = root / "user";
  options.clock = std::make_shared<ManualClock>();
  options.modules = app::GameModules();
  Engine engine(options);

  Mesh* plate = Mesh::Plane(2, 2, 23);  // 23 x 23 quads
  auto* object = SceneObject::Create("Plate");
  object->AddComponent<MeshFilter>()->mesh = plate;
  object->AddComponent<MeshCollider>();
  const auto others = static_cast<int>(state.range(0));
  for (int i = 0; i < others; ++i) {
    auto* box = SceneObject::Create("Box");
    box->GetTransform()->SetPosition({static_cast<float>(i % 10) * 3 + 5, 0, static_cast<float>(i / 10) * 3});
    box->AddComponent<BoxCollider>();
  }

  int step = 0;
  int hits = 0;
  for (auto _ : state) {
    // Walk a diagonal of the plate so that each cast meets a different triangle.
    const float t = static_cast<float>(step++ % 97) / 97.0f * 1.8f - 0.9f;
    RaycastHit hit;
    hits += Physics::Raycast(Ray({t, 1, -t}, Vector3::Down()), hit) ? 1 : 0;
    benchmark::DoNotOptimize(hit.textureCoord);
  }
  if (hits != step) state.SkipWithError("a ray missed the plate");
  state.SetLabel(std::to_string(plate->triangles.size() / 3) + " triangles, " + std::to_string(others) +
                 " other colliders");
}
BENCHMARK(BM_RaycastOntoSubdividedPlate)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
