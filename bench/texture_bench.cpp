// Writing into a 1024 x 1024 texture and sending it to the GPU (the upload
// waited for): a 64 x 64 region pixel by pixel, of which only that region
// goes up, against a bulk write of the whole texture. Arg: 1 with mipmaps.
#include "bench_support.h"

#include "platform/base/object_registry.h"
#include "platform/render/graphics.h"
#include "platform/render/texture.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace platform;

namespace {

constexpr int kSize = 1024;
constexpr int kRegion = 64;

void BM_TextureRegionWriteAndUpload(benchmark::State& state) {
  auto engine = bench::MakeEngine();
  auto* texture = New<Texture2D>(kSize, kSize, TextureFormat::RGBA32, state.range(0) != 0);
  Graphics::Upload(*texture);
  std::uint8_t shade = 0;
  for (auto _ : state) {
    ++shade;
    for (int y = 0; y < kRegion; ++y)
      for (int x = 0; x < kRegion; ++x) texture->SetPixel32(480 + x, 480 + y, {shade, 0, 0, 255});
    texture->Apply();
    Graphics::Upload(*texture);
    Graphics::Finish();
  }
  state.SetItemsProcessed(state.iterations() * kRegion * kRegion);
}
BENCHMARK(BM_TextureRegionWriteAndUpload)->ArgName("mips")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TextureWholeWriteAndUpload(benchmark::State& state) {
  auto engine = bench::MakeEngine();
  auto* texture = New<Texture2D>(kSize, kSize, TextureFormat::RGBA32, state.range(0) != 0);
  Graphics::Upload(*texture);
  std::vector<Color32> pixels(static_cast<size_t>(kSize) * kSize);
  std::uint8_t shade = 0;
  for (auto _ : state) {
    ++shade;
    pixels[shade].r = shade;
    texture->SetPixels32(pixels);
    texture->Apply();
    Graphics::Upload(*texture);
    Graphics::Finish();
  }
  state.SetItemsProcessed(state.iterations() * kSize * kSize);
}
BENCHMARK(BM_TextureWholeWriteAndUpload)->ArgName("mips")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
