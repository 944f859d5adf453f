// The game's hot paths on the real engine, headless: a dragged tool's paint
// tick, a palette-brush stamp, and the result photo.
#include "game/ray_point.h"
#include "game/screenshot.h"

#include "platform/paint/paint.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_target.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
#include "platform/scene/engine.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

using namespace platform;

namespace {

// A plate with a 1024² paintable texture under a camera, a tool above it
// whose paint ray points down, and a palette brush beside it.
struct PlateScene {
  // The struct owns only the engine. The pointers below refer to components in its scene and are
  // not deleted here.
  std::unique_ptr<Engine> engine;
  Camera* camera = nullptr;
  Paintable* plate = nullptr;
  HitBetween* tool = nullptr;
  RayPoint* brush = nullptr;

  // The engine has to exist before the first SceneObject is created. The constructor ends with one
  // step and one rendered frame, so that first-time work falls outside the benchmarks' loops.
  explicit PlateScene(int screenWidth = 256, int screenHeight = 256) {
    EngineOptions options;
    options.assetsFolder = std::filesystem::temp_directory_path() / "lipstick-bench-empty";
    options.userFolder = std::filesystem::temp_directory_path() / "lipstick-bench-user";
    options.clock = std::make_shared<ManualClock>();
    options.headless = true;
    options.screenWidth = screenWidth;
    options.screenHeight = screenHeight;
    engine = std::make_unique<Engine>(options);

    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->GetTransform()->SetPosition({0, 3, 0});
    // Pitched by 90 degrees to look straight down on the plate from height 3.
    cam->GetTransform()->SetEulerAngles({90, 0, 0});
    camera = cam->AddComponent<Camera>();

    auto* texture = New<Texture2D>(1024, 1024);
    texture->SetPixels32(std::vector<Color32>(1024 * 1024, Color32{255, 255, 255, 255}));
    texture->Apply();
    SceneObject* surface = SceneObject::Create("plate");
    surface->AddComponent<MeshFilter>()->mesh = Mesh::Plane(2, 2, 16);
    surface->AddComponent<MeshCollider>();
    Material* material = Material::Create(ShaderKind::Unlit);
    material->SetMainTexture(texture);
    surface->AddComponent<MeshRenderer>()->SetMaterial(material);
    plate = surface->AddComponent<Paintable>();

    SceneObject* toolObject = SceneObject::Create("tool");
    toolObject->GetTransform()->SetPosition({0.1f, 1, 0.1f});
    toolObject->GetTransform()->SetEulerAngles({90, 0, 0});
    toolObject->AddComponent<PaintDecal>()->radius = 32;
    tool = toolObject->AddComponent<HitBetween>();
    // The ray starts from the tool itself, at height 1 and turned down by the same 90 degrees as
    // the camera.
    tool->pointA = toolObject->GetTransform();

    SceneObject* brushObject = SceneObject::Create("brush");
    brushObject->GetTransform()->SetPosition({-0.2f, 1, 0.3f});
    brushObject->GetTransform()->SetEulerAngles({90, 0, 0});
    brush = brushObject->AddComponent<RayPoint>();
    brush->radius = 32;
    brush->textureRCurve = AnimationCurve::Linear(0, 1, 1, 0);
    // The brush works on the plate's own paint texture, the one the tool paints on.
    brush->texture = plate->PaintTexture();
    engine->Step(1.0f / 60);
    Graphics::RenderCamera(*camera);
    Graphics::Finish();
  }
};

// Ray cast, a stamp of radius 32 and the upload of what changed.
void BM_PaintTickUploadingTheChangedRegion(benchmark::State& state) {
  // The tool stays where it is, so each iteration stamps the same spot. Finish is inside the loop
  // so that the upload's completion is timed and not just its submission. Compare with
  // BM_PaintTickWithoutUpload for the share of the upload, and with the whole-texture version for
  // what tracking the changed region saves.
  PlateScene scene;
  Texture2D* texture = scene.plate->PaintTexture();
  for (auto _ : state) {
    benchmark::DoNotOptimize(scene.tool->PaintNow());
    Graphics::Upload(*texture);
    Graphics::Finish();
  }
}
BENCHMARK(BM_PaintTickUploadingTheChangedRegion)->Unit(benchmark::kMicrosecond);

// The same tick, then the whole 1024² texture sent again.
void BM_PaintTickUploadingTheWholeTexture(benchmark::State& state) {
  PlateScene scene;
  Texture2D* texture = scene.plate->PaintTexture();
  for (auto _ : state) {
    benchmark::DoNotOptimize(scene.tool->PaintNow());
    texture->RawDataMutable();  // counts as a write of every pixel
    texture->Apply(false);
    Graphics::Upload(*texture);
    Graphics::Finish();
  }
}
BENCHMARK(BM_PaintTickUploadingTheWholeTexture)->Unit(benchmark::kMicrosecond);

void BM_RayPointEmitRaysRadius32(benchmark::State& state) {
  PlateScene scene;
  for (auto _ : state) {
    // Set again in each iteration, so that the rays start from the same value whatever the
    // previous call left behind.
    scene.brush->proportion = 100;
    scene.brush->EmitRays();
  }
}
BENCHMARK(BM_RayPointEmitRaysRadius32)->Unit(benchmark::kMicrosecond);

void BM_CaptureCameraAt1080x1920(benchmark::State& state) {
  PlateScene scene(1080, 1920);
  auto* shot = SceneObject::Create("shot")->AddComponent<Screenshot>();
  shot->mainCamera = scene.camera;
  shot->WHUV = {400, 500, 160, 600};
  // Gives the new component its first frame before the timing starts.
  scene.engine->Step(1.0f / 60);
  for (auto _ : state) {
    Texture2D* photo = shot->CaptureCamera();
    // Waits for outstanding graphics work within the iteration, so that it is not carried over
    // into the next one.
    Graphics::Finish();
    // Each capture returns a texture that the caller must dispose of; without this, one would pile
    // up per iteration. Its destruction is part of the measured time.
    Object::DestroyImmediate(photo);
  }
}
BENCHMARK(BM_CaptureCameraAt1080x1920)->Unit(benchmark::kMillisecond);

// The bare read-back of the same render target, for comparison.
void BM_ReadBackOfA1080x1920Target(benchmark::State& state) {
  // The camera renders once, before the loop, so only the transfer is timed. At 3 bytes a pixel,
  // 1080 x 1920 comes to 6,220,800 bytes for each read.
  PlateScene scene(1080, 1920);
  auto* target = New<RenderTarget>(1080, 1920, 16);
  auto* texture = New<Texture2D>(1080, 1920, TextureFormat::RGB24);
  scene.camera->SetTargetTexture(target);
  scene.camera->Render();
  // ReadPixels is given no source: it reads from the active target, so this must be set before the
  // loop.
  RenderTarget::SetActive(target);
  for (auto _ : state) {
    RenderTarget::ReadPixels(*texture, RectInt{0, 0, 1080, 1920}, 0, 0);
    benchmark::DoNotOptimize(texture->RawData().data());
  }
  // The active target is shared state outside this scene, so it is cleared here, and the camera
  // lets go of the target too, before the scene is destroyed.
  RenderTarget::SetActive(nullptr);
  scene.camera->SetTargetTexture(nullptr);
}
BENCHMARK(BM_ReadBackOfA1080x1920Target)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The tick's parts on their own: the stamp without an upload.
void BM_PaintTickWithoutUpload(benchmark::State& state) {
  // Uses the same scene and the same stamp as the two upload benchmarks, so the results can be
  // subtracted from one another.
  PlateScene scene;
  for (auto _ : state) benchmark::DoNotOptimize(scene.tool->PaintNow());
}
BENCHMARK(BM_PaintTickWithoutUpload)->Unit(benchmark::kMicrosecond);

}  // namespace
