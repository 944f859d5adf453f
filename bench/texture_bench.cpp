// Writing into a 1024 x 1024 texture and applying: a 64 x 64 region pixel by
// pixel (only that region goes to the upload), against a bulk write of the
// whole texture.
#include "platform/render/texture.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace platform;

namespace {

constexpr int kSize = 1024;
constexpr int kRegion = 64;

void BM_SetPixelRegionAndApply(benchmark::State& state) {
  Texture2D texture(kSize, kSize, TextureFormat::RGBA32, state.range(0) != 0);
  std::uint8_t shade = 0;
  for (auto _ : state) {
    ++shade;
    for (int y = 0; y < kRegion; ++y)
      for (int x = 0; x < kRegion; ++x) texture.SetPixel32(480 + x, 480 + y, {shade, 0, 0, 255});
    texture.Apply();
    texture.ClearPendingUpload();
    benchmark::DoNotOptimize(texture.RawData().data());
  }
  state.SetItemsProcessed(state.iterations() * kRegion * kRegion);
}
BENCHMARK(BM_SetPixelRegionAndApply)->ArgName("mips")->Arg(0)->Arg(1);

void BM_SetPixels32WholeAndApply(benchmark::State& state) {
  Texture2D texture(kSize, kSize, TextureFormat::RGBA32, state.range(0) != 0);
  std::vector<Color32> pixels(static_cast<size_t>(kSize) * kSize);
  std::uint8_t shade = 0;
  for (auto _ : state) {
    ++shade;
    pixels[shade].r = shade;
    texture.SetPixels32(pixels);
    texture.Apply();
    texture.ClearPendingUpload();
    benchmark::DoNotOptimize(texture.RawData().data());
  }
  state.SetItemsProcessed(state.iterations() * kSize * kSize);
}
BENCHMARK(BM_SetPixels32WholeAndApply)->ArgName("mips")->Arg(0)->Arg(1);

}  // namespace
