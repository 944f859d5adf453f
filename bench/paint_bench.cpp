// Painting on the real engine, headless: a dragged tool's paint tick (ray
// cast, stamp and upload, the upload waited for) with the tool still or
// moving as a finger does; the upload alone, of what a moving tick changed
// or of the whole texture; the palette brush's stamp with the game's assets
// (its sounds are found); and the decal stamp on its own, at a point and
// swept along a tick's move.
//
// Args: texture size, decal radius and, for the ticks, 1 when the tool moves.
// 1024 / 32 is a large brush on a large texture; 256 / 14 the game's plate (512 / 28) at half size.
#include "bench_support.h"

#include "game/ray_point.h"

#include "platform/paint/paint.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

using namespace platform;

namespace {

// A 2 x 2 plate with a paintable white texture under a camera, a tool above
// it whose paint ray points down, and a palette brush beside it.
struct PlateScene {
  // The game's assets: the palette brush plays the game's sounds as it stamps.
  std::unique_ptr<Engine> engine = bench::MakeEngine({bench::GameAssets(), 256, 256});
  Paintable* plate = nullptr;
  Transform* tool = nullptr;
  HitBetween* hitBetween = nullptr;
  RayPoint* brush = nullptr;
  int step = 0;

  PlateScene(int textureSize, float radius) {
    SceneObject* eye = SceneObject::Create("Main Camera");
    eye->GetTransform()->SetPosition({0, 3, 0});
    eye->GetTransform()->SetEulerAngles({90, 0, 0});
    eye->AddComponent<Camera>();

    auto* texture = New<Texture2D>(textureSize, textureSize);
    texture->SetPixels32(std::vector<Color32>(static_cast<size_t>(textureSize) * static_cast<size_t>(textureSize),
                                              Color32{255, 255, 255, 255}));
    texture->Apply();
    SceneObject* surface = SceneObject::Create("plate");
    surface->AddComponent<MeshFilter>()->mesh = Mesh::Plane(2, 2, 16);
    surface->AddComponent<MeshCollider>();
    Material* material = Material::Create(ShaderKind::Unlit);
    material->SetMainTexture(texture);
    surface->AddComponent<MeshRenderer>()->SetMaterial(material);
    plate = surface->AddComponent<Paintable>();

    SceneObject* toolObject = SceneObject::Create("tool");
    tool = toolObject->GetTransform();
    tool->SetPosition({0.1f, 1, 0.1f});
    tool->SetEulerAngles({90, 0, 0});
    toolObject->AddComponent<PaintDecal>()->radius = radius;
    hitBetween = toolObject->AddComponent<HitBetween>();
    hitBetween->pointA = tool;

    SceneObject* brushObject = SceneObject::Create("brush");
    brushObject->GetTransform()->SetPosition({-0.2f, 1, 0.3f});
    brushObject->GetTransform()->SetEulerAngles({90, 0, 0});
    brush = brushObject->AddComponent<RayPoint>();
    brush->radius = static_cast<int>(radius);
    brush->textureRCurve = AnimationCurve::Linear(0, 1, 1, 0);
    brush->texture = plate->PaintTexture();
    engine->Step(bench::kFrame);
    Graphics::Finish();
  }

  // A finger on a circle round the plate's centre, a twentieth of the
  // plate's width further at every tick.
  void MoveTool() {
    const float angle = 2 * 3.14159265f * static_cast<float>(step++ % kTicksPerTurn) / kTicksPerTurn;
    tool->SetPosition({kPathRadius * std::cos(angle), 1, kPathRadius * std::sin(angle)});
  }

  static constexpr float kPathRadius = 0.4f;  // plate units (the plate is 2 wide)
  static constexpr int kTicksPerTurn = 25;
};

// How far a moving tick's stamp travels, in texels of a texture of this size.
float TickTravel(int textureSize) {
  const float radius = PlateScene::kPathRadius / 2 * static_cast<float>(textureSize);
  return 2 * radius * std::sin(3.14159265f / PlateScene::kTicksPerTurn);
}

// Ticks of the tool, moving or still; with `wholeUpload` the whole texture
// is sent again after each, instead of the region that changed.
void PaintTicks(benchmark::State& state, bool wholeUpload) {
  PlateScene scene(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)));
  const bool moving = state.range(2) != 0;
  Texture2D* texture = scene.plate->PaintTexture();
  for (auto _ : state) {
    if (moving) scene.MoveTool();
    benchmark::DoNotOptimize(scene.hitBetween->PaintNow());
    if (wholeUpload) {
      texture->RawDataMutable();  // counts as a write of every pixel
      texture->Apply(false);
    }
    Graphics::Upload(*texture);
    Graphics::Finish();
  }
}

void BM_PaintTick(benchmark::State& state) { PaintTicks(state, false); }
void BM_PaintTickWholeUpload(benchmark::State& state) { PaintTicks(state, true); }
BENCHMARK(BM_PaintTick)
    ->ArgsProduct({{1024}, {32}, {0, 1}})
    ->ArgsProduct({{256}, {14}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintTickWholeUpload)
    ->ArgsProduct({{1024}, {32}, {0, 1}})
    ->ArgsProduct({{256}, {14}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// The upload alone (waited for) of what one moving tick changed, or
// (whole:1) of the whole texture.
void BM_PaintUpload(benchmark::State& state) {
  PlateScene scene(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)));
  Texture2D* texture = scene.plate->PaintTexture();
  scene.MoveTool();
  scene.hitBetween->PaintNow();
  Graphics::Upload(*texture);
  const std::uint64_t before = texture->Revision();
  scene.MoveTool();
  scene.hitBetween->PaintNow();
  const std::optional<RectInt> changed = texture->ChangedSince(before);
  if (!changed) {
    state.SkipWithError("the tick changed nothing");
    return;
  }
  const bool whole = state.range(2) != 0;
  for (auto _ : state) {
    if (whole) {
      texture->RawDataMutable();  // counts as a write of every pixel
    } else {
      texture->RawDataMutable(*changed);
    }
    texture->Apply(false);
    Graphics::Upload(*texture);
    Graphics::Finish();
  }
  state.counters["pixels"] = whole ? texture->Width() * texture->Height() : changed->width * changed->height;
}
BENCHMARK(BM_PaintUpload)
    ->ArgNames({"", "", "whole"})
    ->ArgsProduct({{1024}, {32}, {0, 1}})
    ->ArgsProduct({{256}, {14}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// One stamp of the palette brush where its ray hits, as the stage calls it.
void BM_RayPointEmitRays(benchmark::State& state) {
  PlateScene scene(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)));
  for (auto _ : state) {
    scene.brush->proportion = 100;
    scene.brush->EmitRays();
  }
}
BENCHMARK(BM_RayPointEmitRays)->Args({1024, 32})->Args({256, 14})->Unit(benchmark::kMicrosecond);

// The decal's stamp loop alone: one round stamp into the texture's bytes.
void BM_DecalStamp(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  Texture2D texture(size, size);
  const PaintBrush brush{Color{0.8f, 0.1f, 0.3f, 1}, static_cast<float>(state.range(1)), 0.5f, 1};
  const Vector2 centre{static_cast<float>(size) * 0.45f, static_cast<float>(size) * 0.55f};
  for (auto _ : state) benchmark::DoNotOptimize(PaintStroke(texture, centre, centre, brush));
}
BENCHMARK(BM_DecalStamp)->Args({1024, 32})->Args({256, 14})->Unit(benchmark::kMicrosecond);

// The decal swept from one tick's hit to the next, as a moving tool paints,
// with its time per swept pixel (the capsule the round stamp sweeps).
void BM_DecalStroke(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const float radius = static_cast<float>(state.range(1));
  Texture2D texture(size, size);
  const PaintBrush brush{Color{0.8f, 0.1f, 0.3f, 1}, radius, 0.5f, 1};
  const Vector2 from{static_cast<float>(size) * 0.45f, static_cast<float>(size) * 0.55f};
  const float travel = TickTravel(size);
  const Vector2 to = from + Vector2{travel, 0};
  for (auto _ : state) benchmark::DoNotOptimize(PaintStroke(texture, from, to, brush));
  const double swept = 2 * radius * travel + 3.14159265 * radius * radius;
  state.counters["ns_per_pixel"] = benchmark::Counter(swept * 1e-9 * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DecalStroke)->Args({1024, 32})->Args({256, 14})->Unit(benchmark::kMicrosecond);

}  // namespace
