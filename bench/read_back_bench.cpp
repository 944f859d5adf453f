// Reading pixels back from the GPU, against the driver's own glReadPixels
// into a kept buffer (the least a read can cost), and the frame that takes
// the result photo against an ordinary frame of the same level, both drawn.
// Level1 of the game at 1080 x 1920, headless (Mesa llvmpipe).
#include "bench_support.h"

#include "game/game_control.h"
#include "game/screenshot.h"

#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/render_target.h"
#include "platform/render/texture.h"
#include "platform/scene/stages.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <vector>

using namespace platform;

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// Level1 on a 1080 x 1920 screen, drawn every frame (bench::ChangePicture)
// as a phone's is while something moves; its first frame run.
struct LevelAt1080x1920 {
  std::unique_ptr<Engine> engine = bench::MakeEngine({bench::GameAssets(), kWidth, kHeight, true});

  LevelAt1080x1920() {
    engine->GetStages().Load("Level1");
    engine->Step(bench::kFrame);
    Graphics::Finish();
  }
  GameControl* Control() const { return SceneObject::Find("GameControl")->GetComponent<GameControl>(); }
};

// The main camera's view rendered into a target, which is made the active one.
RenderTarget* RenderedTarget() {
  auto* target = New<RenderTarget>(kWidth, kHeight, 16);
  Camera* camera = Camera::Main();
  camera->SetTargetTexture(target);
  camera->Render();
  camera->SetTargetTexture(nullptr);
  RenderTarget::SetActive(target);
  return target;
}

// The photo rectangle of a 1080 x 1920 screen (args 600, 750), or all of it.
RectInt ReadRect(const benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  return width == kWidth ? RectInt{0, 0, kWidth, kHeight} : RectInt{240, 900, width, height};
}

void BM_BareGlReadPixels(benchmark::State& state) {
  LevelAt1080x1920 level;
  RenderedTarget();
  const RectInt rect = ReadRect(state);
  // One read through the engine leaves the target bound for reading.
  Texture2D probe(1, 1);
  RenderTarget::ReadPixels(probe, {0, 0, 1, 1}, 0, 0);
  std::vector<std::uint8_t> kept(static_cast<size_t>(rect.width) * static_cast<size_t>(rect.height) * 4);
  for (auto _ : state) {
    glReadPixels(rect.x, rect.y, rect.width, rect.height, GL_RGBA, GL_UNSIGNED_BYTE, kept.data());
    benchmark::DoNotOptimize(kept.data());
  }
  RenderTarget::SetActive(nullptr);
}
BENCHMARK(BM_BareGlReadPixels)->Args({600, 750})->Args({kWidth, kHeight})->Unit(benchmark::kMillisecond);

void BM_ReadIntoTexture(benchmark::State& state) {
  LevelAt1080x1920 level;
  RenderedTarget();
  const RectInt rect = ReadRect(state);
  auto* texture = New<Texture2D>(rect.width, rect.height);
  for (auto _ : state) {
    RenderTarget::ReadPixels(*texture, rect, 0, 0);
    benchmark::DoNotOptimize(texture->RawData().data());
  }
  RenderTarget::SetActive(nullptr);
}
BENCHMARK(BM_ReadIntoTexture)->Args({600, 750})->Args({kWidth, kHeight})->Unit(benchmark::kMillisecond);

void BM_LevelFrame(benchmark::State& state) {
  LevelAt1080x1920 level;
  for (auto _ : state) {
    bench::ChangePicture();
    level.engine->Step(bench::kFrame);
    Graphics::Finish();
  }
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond);

// The level's own photo (its camera rendered off screen and the photo
// rectangle cut out), then the frame.
void BM_LevelFrameWithPhoto(benchmark::State& state) {
  LevelAt1080x1920 level;
  Screenshot* shot = level.Control()->screenshot.Get();
  for (auto _ : state) {
    Texture2D* photo = shot->CaptureCamera();
    bench::ChangePicture();
    level.engine->Step(bench::kFrame);
    Graphics::Finish();
    Object::DestroyImmediate(photo);
  }
}
BENCHMARK(BM_LevelFrameWithPhoto)->Unit(benchmark::kMillisecond);

}  // namespace
