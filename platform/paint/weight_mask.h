// Blending a colour into a texture by a weight per pixel, on the texture's
// bytes, with exactly the results of reading each pixel as a float colour P
// and writing P × (1 − w) + C × w back (Texture2D::GetPixel and SetPixel:
// channels / 255, clamped to 0..1, × 255 rounded). For brushes whose weights
// are worked out once and stamped many times.
#pragma once

#include "platform/base/math.h"
#include "platform/render/texture.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace platform {

// The weights of a brush over a square block of pixels, row by row, in runs
// of pixels that lie side by side; each weight is repeated for every byte of
// its pixel in a texture format with that many bytes per pixel, so that the
// blend is one loop over bytes.
class WeightMask {
 public:
  struct Run {
    int row;
    int column;
    int count;      // pixels
    size_t offset;  // of the first byte's weight in Weights()
  };

  WeightMask() = default;
  // `weight(column, row, w)` for each pixel of the size × size block sets w
  // and returns true when the pixel takes paint.
  template <typename Weight>
  WeightMask(int size, int bytesPerPixel, Weight weight) : size_(std::max(size, 0)), bytesPerPixel_(bytesPerPixel) {
    for (int row = 0; row < size_; ++row) {
      firstRunOfRow_.push_back(runs_.size());
      for (int column = 0; column < size_; ++column) {
        float w = 0;
        if (!weight(column, row, w)) continue;
        if (runs_.size() == firstRunOfRow_.back() || runs_.back().column + runs_.back().count != column)
          runs_.push_back({row, column, 0, weights_.size()});
        ++runs_.back().count;
        weights_.insert(weights_.end(), static_cast<size_t>(bytesPerPixel), w);
        bounds_ = Unite(bounds_, column, row);
      }
    }
    firstRunOfRow_.push_back(runs_.size());
  }

  int Size() const { return size_; }
  int BytesPerPixel() const { return bytesPerPixel_; }
  const std::vector<Run>& Runs() const { return runs_; }
  const std::vector<float>& Weights() const { return weights_; }
  // Whether a pixel of the block takes paint, and its weight.
  bool At(int column, int row, float& weight) const;
  // The smallest box round the pixels that take paint; width 0 without any.
  RectInt Bounds() const { return bounds_; }

 private:
  static RectInt Unite(RectInt box, int column, int row);

  int size_ = 0;
  int bytesPerPixel_ = 4;
  std::vector<Run> runs_;
  std::vector<size_t> firstRunOfRow_;  // and one past the last row's runs
  std::vector<float> weights_;
  RectInt bounds_;
};

// Blends `color` into the texture under the mask with the block's lower left
// corner at (x, y), as GetPixel and SetPixel per pixel would. False, and
// nothing changes, when the pixels that take paint do not all lie inside the
// texture or the mask was made for another pixel size; else the block counts
// as written (Apply to upload it).
bool BlendByWeights(Texture2D& texture, int x, int y, const WeightMask& mask, Color color);

}  // namespace platform
