#include "platform/paint/weight_mask.h"

#include "platform/paint/simd_clones.h"

#include <cstdint>

namespace platform {

namespace {

// Every run of the mask with the block's lower left corner at (x, y) of the
// pixels (rows `stride` bytes apart): each byte becomes its float channel
// p / 255 × (1 − w) + c × w, clamped to 0..1, × 255 and rounded, as ToColor
// and ToColor32 compute it. One loop over bytes, which the compiler
// vectorises; each operation is a statement of its own, so that none is
// fused with the next.
LIPSTICK_VECTOR_CLONES void BlendRuns(std::uint8_t* pixels, size_t stride, long long x, long long y,
                                      const WeightMask& mask, const float* __restrict colour) {
  const size_t bytesPerPixel = static_cast<size_t>(mask.BytesPerPixel());
  const float* weightsOfMask = mask.Weights().data();
  for (const WeightMask::Run& run : mask.Runs()) {
    std::uint8_t* __restrict bytes =
        pixels + static_cast<size_t>(y + run.row) * stride + static_cast<size_t>(x + run.column) * bytesPerPixel;
    const float* __restrict weights = weightsOfMask + run.offset;
    const size_t count = static_cast<size_t>(run.count) * bytesPerPixel;
    for (size_t k = 0; k < count; ++k) {
      const float w = weights[k];
      const float channel = static_cast<float>(bytes[k]) / 255.0f;
      const float kept = channel * (1.0f - w);
      const float added = colour[k] * w;
      const float mixed = kept + added;
      const float scaled = Mathf::Clamp01(mixed) * 255.0f;
      bytes[k] = static_cast<std::uint8_t>(scaled + 0.5f);
    }
  }
}

}  // namespace

bool WeightMask::At(int column, int row, float& weight) const {
  if (row < 0 || row >= size_) return false;
  for (size_t i = firstRunOfRow_[static_cast<size_t>(row)]; i < firstRunOfRow_[static_cast<size_t>(row) + 1]; ++i) {
    const Run& run = runs_[i];
    if (column >= run.column && column < run.column + run.count) {
      weight = weights_[run.offset + static_cast<size_t>(column - run.column) * static_cast<size_t>(bytesPerPixel_)];
      return true;
    }
  }
  return false;
}

RectInt WeightMask::Unite(RectInt box, int column, int row) {
  if (box.width == 0) return {column, row, 1, 1};
  const int x0 = std::min(box.x, column), y0 = std::min(box.y, row);
  const int x1 = std::max(box.XMax(), column + 1), y1 = std::max(box.YMax(), row + 1);
  return {x0, y0, x1 - x0, y1 - y0};
}

bool BlendByWeights(Texture2D& texture, int x, int y, const WeightMask& mask, Color color) {
  const TextureFormat format = texture.Format();
  const int bytesPerPixel = BytesPerPixel(format);
  if (mask.BytesPerPixel() != bytesPerPixel) return false;
  const RectInt box = mask.Bounds();
  if (box.width == 0) return true;
  const long long left = static_cast<long long>(x) + box.x, bottom = static_cast<long long>(y) + box.y;
  if (left < 0 || bottom < 0 || left + box.width > texture.Width() || bottom + box.height > texture.Height())
    return false;

  // The colour's channels in the texture's byte order, repeated along a row.
  std::uint8_t channelOfByte[4] = {};
  WritePixel(channelOfByte, format, Color32{0, 1, 2, 3});
  const float channels[4] = {color.r, color.g, color.b, color.a};
  std::vector<float> colour(static_cast<size_t>(mask.Size()) * static_cast<size_t>(bytesPerPixel));
  for (size_t k = 0; k < colour.size(); ++k)
    colour[k] = channels[channelOfByte[k % static_cast<size_t>(bytesPerPixel)]];

  const size_t stride = static_cast<size_t>(texture.Width()) * static_cast<size_t>(bytesPerPixel);
  std::uint8_t* pixels =
      texture.RawDataMutable({static_cast<int>(left), static_cast<int>(bottom), box.width, box.height}).data();
  BlendRuns(pixels, stride, x, y, mask, colour.data());
  return true;
}

}  // namespace platform
