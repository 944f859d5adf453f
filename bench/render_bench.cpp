// One frame of a stage of 300 drawn objects on a 1080 x 1920 screen, with and
// without rendering. Headless (SDL's off-screen driver, Mesa llvmpipe on the
// CPU).
#include "app/module_list.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/scene/engine.h"
#include "platform/scene/transform.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

using namespace platform;

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kObjects = 300;
constexpr float kFrame = 1.0f / 60.0f;

class BenchTurner : public Behaviour {
  LIPSTICK_OBJECT(BenchTurner, Behaviour)

 public:
  void Update() override { GetTransform()->Rotate(Vector3{0, 90 * kFrame, 0}); }
};
LIPSTICK_REGISTER(BenchTurner, "Bench.BenchTurner");

std::unique_ptr<Engine> MakeEngine() {
  const auto root = std::filesystem::temp_directory_path() / "lipstick-bench-render";
  std::filesystem::create_directories(root / "assets/stages");
  EngineOptions options;
  options.assetsFolder = root / "assets";
  options.userFolder = root / "user";
  options.clock = std::make_shared<ManualClock>();
  options.screenWidth = kWidth;
  options.screenHeight = kHeight;
  options.headless = true;
  options.modules = app::GameModules();
  // Drawn every frame, as in a window.
  options.drawUnseenFrames = true;
  return std::make_unique<Engine>(options);
}

// A grid of turning spheres, cylinders and capsules, lit, with a few
// transparent ones, in front of the main camera.
Camera* BuildStage() {
  auto* eye = SceneObject::Create("Main Camera");
  eye->GetTransform()->SetPosition({0, 0, -30});
  auto* camera = eye->AddComponent<Camera>();
  Mesh* meshes[] = {Mesh::Sphere(0.5f), Mesh::Cylinder(0.4f, 1), Mesh::Capsule(0.3f, 1.2f)};
  Material* materials[] = {Material::Create(ShaderKind::Lit, {0.8f, 0.1f, 0.2f, 1}),
                           Material::Create(ShaderKind::Unlit, {0.9f, 0.8f, 0.7f, 1}),
                           Material::Create(ShaderKind::Transparent, {0.2f, 0.4f, 0.9f, 0.5f})};
  for (int i = 0; i < kObjects; ++i) {
    auto* object = SceneObject::Create("Item");
    object->GetTransform()->SetPosition(
        {static_cast<float>(i % 15) * 1.4f - 10, static_cast<float>(i / 15) * 1.5f - 15, static_cast<float>(i % 7)});
    object->AddComponent<MeshFilter>()->mesh = meshes[i % 3];
    object->AddComponent<MeshRenderer>()->SetMaterial(materials[i % 10 == 0 ? 2 : i % 2]);
    object->AddComponent<BenchTurner>();
  }
  return camera;
}

void BM_StageFrameUpdateOnly(benchmark::State& state) {
  auto engine = MakeEngine();
  Camera* camera = BuildStage();
  // Nothing to draw: the render step stays idle and no device is opened.
  camera->SetEnabled(false);
  engine->Step(kFrame);
  for (auto _ : state) engine->Step(kFrame);
  state.counters["objects"] = kObjects;
}
BENCHMARK(BM_StageFrameUpdateOnly)->Unit(benchmark::kMillisecond);

void BM_StageFrameUpdateAndRender(benchmark::State& state) {
  auto engine = MakeEngine();
  BuildStage();
  engine->Step(kFrame);
  for (auto _ : state) {
    engine->Step(kFrame);
    // Count the drawing itself, not only handing it to the driver.
    Graphics::Finish();
  }
  state.counters["objects"] = kObjects;
}
BENCHMARK(BM_StageFrameUpdateAndRender)->Unit(benchmark::kMillisecond);

}  // namespace
