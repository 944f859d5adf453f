/*
 * Stores a texture's bytes and tracks which of them a renderer still has to upload. Pixel writes
 * widen one pending rectangle, dirty_; Apply moves it into the change history under a new revision
 * and, with a mip chain, rebuilds the levels beneath it. ChangedSince answers from that history
 * alone, so a write shows there only after an Apply. Two answers are cached from const methods:
 * the level 0 copy, dropped by MarkDirty, and the opacity, keyed by revision.
 */
#include "platform/render/texture.h"

#include "platform/base/log.h"

#include <algorithm>
#include <cmath>

namespace platform {

LIPSTICK_REGISTER(Texture2D, "Texture2D");

int BytesPerPixel(TextureFormat format) { return format == TextureFormat::RGB24 ? 3 : 4; }

void WritePixel(std::uint8_t* p, TextureFormat format, Color32 c) {
  switch (format) {
    case TextureFormat::RGBA32: p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a; return;
    case TextureFormat::RGB24: p[0] = c.r, p[1] = c.g, p[2] = c.b; return;
    case TextureFormat::ARGB32: p[0] = c.a, p[1] = c.r, p[2] = c.g, p[3] = c.b; return;
  }
}

namespace {

int ClampSize(int size, const char* what) {
  if (size >= 1 && size <= Texture2D::kMaxSize) return size;
  const int clamped = std::clamp(size, 1, Texture2D::kMaxSize);
  Log::Error("Texture2D: {} {} is outside 1..{}; using {}", what, size, Texture2D::kMaxSize, clamped);
  return clamped;
}

// The bounding box of both, so it can cover pixels that neither holds: single pixels at (0, 0) and
// (9, 9) give 10x10. An unset `a` adds nothing, where a default rectangle would pull the result
// towards the origin.
RectInt Union(const std::optional<RectInt>& a, RectInt b) {
  if (!a) return b;
  const int x = std::min(a->XMin(), b.XMin());
  const int y = std::min(a->YMin(), b.YMin());
  return {x, y, std::max(a->XMax(), b.XMax()) - x, std::max(a->YMax(), b.YMax()) - y};
}

int WrapCoordinate(int value, int size, TextureWrapMode mode) {
  // Coordinates inside the texture are the common case: skip the division.
  if (value >= 0 && value < size) return value;
  if (mode == TextureWrapMode::Clamp) return std::clamp(value, 0, size - 1);
  // The remainder takes the sign of `value`, so negatives need one shift up: with size 4, -1
  // leaves -1 and becomes 3, while -4 leaves 0 and stays.
  const int rest = value % size;
  return rest < 0 ? rest + size : rest;
}

Color32 ReadPixel(const std::uint8_t* p, TextureFormat format) {
  switch (format) {
    case TextureFormat::RGBA32: return {p[0], p[1], p[2], p[3]};
    case TextureFormat::RGB24: return {p[0], p[1], p[2], 255};
    case TextureFormat::ARGB32: return {p[1], p[2], p[3], p[0]};
  }
  // Reached only by a value outside the enum.
  return {};
}

// Mean of four pixels, rounded to nearest.
Color32 Average(Color32 a, Color32 b, Color32 c, Color32 d) {
  // The sum is taken in int, so four channels of 255 do not overflow; adding 2 makes the division
  // round: 1, 1, 0, 0 gives 4 / 4 = 1, and 1, 0, 0, 0 gives 3 / 4 = 0.
  auto mean = [](int p, int q, int r, int s) { return static_cast<std::uint8_t>((p + q + r + s + 2) / 4); };
  return {mean(a.r, b.r, c.r, d.r), mean(a.g, b.g, c.g, d.g), mean(a.b, b.b, c.b, d.b), mean(a.a, b.a, c.a, d.a)};
}

}  // namespace

Texture2D::Texture2D() : Texture2D(1, 1) {}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain) {
  Allocate(width, height, format, mipChain);
}

// Leaves the wrap mode, filter and revision as they are. The cached opacity may stay too:
// Reinitialize marks everything dirty afterwards, so Opaque answers false until an Apply moves the
// revision on.
void Texture2D::Allocate(int width, int height, TextureFormat format, bool mipChain) {
  width_ = ClampSize(width, "width");
  height_ = ClampSize(height, "height");
  format_ = format;
  mipChain_ = mipChain;
  pixels_.assign(
      static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(BytesPerPixel(format)), 0);
  // Every level starts as the colour that zero bytes read as, so the chain
  // already matches level 0.
  const Color32 blank = ReadPixel(pixels_.data(), format_);
  mips_.clear();
  if (mipChain_) {
    // Halves both sides down to 1x1, holding the shorter one at 1: 8x2 gives levels of 4x1, 2x1
    // and 1x1.
    for (int w = width_, h = height_; w > 1 || h > 1;) {
      w = std::max(1, w / 2);
      h = std::max(1, h / 2);
      mips_.emplace_back(static_cast<size_t>(w) * static_cast<size_t>(h), blank);
    }
  }
  // Regions recorded so far are in the old size's pixels and could reach outside the new one.
  dirty_.reset();
  staleMips_.reset();
  changes_.clear();
  level0_.clear();
  level0Current_ = false;
}

int Texture2D::MipmapCount() const { return 1 + static_cast<int>(mips_.size()); }

bool Texture2D::Resolve(int& x, int& y) const {
  if (pixels_.empty()) return false;
  x = WrapCoordinate(x, width_, wrap_);
  y = WrapCoordinate(y, height_, wrap_);
  return true;
}

// Expects coordinates already inside the texture. Rows are packed without padding: (2, 1) in a
// 4-wide RGB24 texture is (4 + 2) * 3 = byte 18.
size_t Texture2D::Offset(int x, int y) const {
  return (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
         static_cast<size_t>(BytesPerPixel(format_));
}

void Texture2D::MarkDirty(int x, int y, int w, int h) {
  // Comes before the early return, since a write inside an area already dirty still outdates the
  // level 0 copy.
  level0Current_ = false;
  // Strokes write pixel after pixel inside what is already dirty.
  if (dirty_ && x >= dirty_->x && y >= dirty_->y && x + w <= dirty_->x + dirty_->width &&
      y + h <= dirty_->y + dirty_->height)
    return;
  dirty_ = Union(dirty_, {x, y, w, h});
}

Color32 Texture2D::GetPixel32(int x, int y) const {
  if (!Resolve(x, y)) return {};
  return ReadPixel(&pixels_[Offset(x, y)], format_);
}

void Texture2D::SetPixel32(int x, int y, Color32 color) {
  if (!Resolve(x, y)) return;
  WritePixel(&pixels_[Offset(x, y)], format_, color);
  MarkDirty(x, y, 1, 1);
}

Color Texture2D::GetPixel(int x, int y) const { return ToColor(GetPixel32(x, y)); }

void Texture2D::SetPixel(int x, int y, Color color) { SetPixel32(x, y, ToColor32(color)); }

// Subtracting 0.5 moves from edges to pixel centres. On a width of 4, u = 0.5 gives px = 1.5, an
// even blend of columns 1 and 2; u = 0 gives -0.5, which blends columns -1 and 0, and the wrap
// mode decides what -1 reads.
Color Texture2D::GetPixelBilinear(float u, float v) const {
  const float px = u * static_cast<float>(width_) - 0.5f;
  const float py = v * static_cast<float>(height_) - 0.5f;
  const float left = std::floor(px);
  const float bottom = std::floor(py);
  const int x0 = Mathf::FloorToInt(left);
  const int y0 = Mathf::FloorToInt(bottom);
  // A plain + 1 would overflow if x0 were already the largest int.
  const int x1 = math_detail::AddSaturated(x0, 1);
  const int y1 = math_detail::AddSaturated(y0, 1);
  // Non-finite coordinates give NaN weights, which Lerp clamps to 0.
  const float tx = px - left;
  const float ty = py - bottom;
  const Color lower = Color::Lerp(GetPixel(x0, y0), GetPixel(x1, y0), tx);
  const Color upper = Color::Lerp(GetPixel(x0, y1), GetPixel(x1, y1), tx);
  return Color::Lerp(lower, upper, ty);
}

std::vector<Color32> Texture2D::GetPixels32() const {
  std::vector<Color32> out(static_cast<size_t>(width_) * static_cast<size_t>(height_));
  const size_t step = static_cast<size_t>(BytesPerPixel(format_));
  for (size_t i = 0; i < out.size(); ++i) out[i] = ReadPixel(&pixels_[i * step], format_);
  return out;
}

// All or nothing: on a size mismatch no pixel is written and nothing becomes dirty.
void Texture2D::SetPixels32(std::span<const Color32> pixels) {
  const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  if (pixels.size() != count) {
    Log::Error("Texture2D '{}': SetPixels needs {} pixels for {}x{}, got {}", Name(), count, width_, height_,
               pixels.size());
    return;
  }
  const size_t step = static_cast<size_t>(BytesPerPixel(format_));
  for (size_t i = 0; i < count; ++i) WritePixel(&pixels_[i * step], format_, pixels[i]);
  MarkDirty(0, 0, width_, height_);
}

void Texture2D::CopyPixels(const Texture2D& source) {
  if (source.format_ != format_ || source.width_ != width_ || source.height_ != height_) {
    SetPixels32(source.GetPixels32());  // converts, or reports the other size
    return;
  }
  // Copying a texture onto itself moves no bytes but still counts as a write of every pixel.
  if (&source != this) std::copy(source.pixels_.begin(), source.pixels_.end(), pixels_.begin());
  MarkDirty(0, 0, width_, height_);
}

std::vector<Color> Texture2D::GetPixels() const {
  const auto pixels = GetPixels32();
  std::vector<Color> out(pixels.size());
  std::transform(pixels.begin(), pixels.end(), out.begin(), [](Color32 c) { return ToColor(c); });
  return out;
}

// The size check is left to SetPixels32, as the conversion keeps the count.
void Texture2D::SetPixels(std::span<const Color> pixels) {
  std::vector<Color32> converted(pixels.size());
  std::transform(pixels.begin(), pixels.end(), converted.begin(), [](Color c) { return ToColor32(c); });
  SetPixels32(converted);
}

// The far edges are clamped from x0 and y0, so a block wholly outside comes back empty: columns 30
// to 40 on a width of 20 give x0 = x1 = 20.
RectInt Texture2D::ClipBlock(const char* operation, RectInt block) const {
  const int x0 = std::clamp(block.XMin(), 0, width_);
  const int y0 = std::clamp(block.YMin(), 0, height_);
  const int x1 = std::clamp(block.XMax(), x0, width_);
  const int y1 = std::clamp(block.YMax(), y0, height_);
  const RectInt clipped{x0, y0, x1 - x0, y1 - y0};
  if (clipped != block)
    Log::Error("Texture2D '{}': {} block at ({}, {}) of {}x{} lies outside the {}x{} texture; clipped", Name(),
               operation, block.x, block.y, block.width, block.height, width_, height_);
  return clipped;
}

// Returns only the clipped block, so after clipping the rows can be shorter than blockWidth; index
// the result by the clipped width.
std::vector<Color32> Texture2D::GetPixels32(int x, int y, int blockWidth, int blockHeight) const {
  const RectInt block = ClipBlock("GetPixels32", {x, y, blockWidth, blockHeight});
  std::vector<Color32> out;
  out.reserve(static_cast<size_t>(block.width) * static_cast<size_t>(block.height));
  for (int row = block.YMin(); row < block.YMax(); ++row)
    for (int column = block.XMin(); column < block.XMax(); ++column)
      out.push_back(ReadPixel(&pixels_[Offset(column, row)], format_));
  return out;
}

void Texture2D::SetPixels32(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> pixels) {
  // Negative sides are refused first, because the casts to size_t would turn them into huge
  // counts.
  if (blockWidth < 0 || blockHeight < 0 ||
      pixels.size() != static_cast<size_t>(blockWidth) * static_cast<size_t>(blockHeight)) {
    Log::Error("Texture2D '{}': SetPixels32 block of {}x{} was given {} pixels", Name(), blockWidth, blockHeight,
               pixels.size());
    return;
  }
  const RectInt block = ClipBlock("SetPixels32", {x, y, blockWidth, blockHeight});
  // An empty block must not reach MarkDirty, where its position would stretch the dirty rectangle.
  if (block.width == 0 || block.height == 0) return;
  for (int row = block.YMin(); row < block.YMax(); ++row) {
    // Clipping keeps the source pixels at their place in the caller's block.
    // (Differences in 64 bits: the block may start far below 0.)
    const size_t sourceRow = static_cast<size_t>(std::int64_t{row} - y) * static_cast<size_t>(blockWidth);
    // With x = -2 and blockWidth = 4, column 0 reads source index 2 of its row; the first two
    // source pixels are skipped.
    for (int column = block.XMin(); column < block.XMax(); ++column)
      WritePixel(&pixels_[Offset(column, row)], format_,
                 pixels[sourceRow + static_cast<size_t>(std::int64_t{column} - x)]);
  }
  MarkDirty(block.x, block.y, block.width, block.height);
}

// The write is recorded at this call, not when bytes change, so call it again before writing after
// an Apply. Reinitialize may reallocate the buffer, which ends the span's life.
std::span<std::uint8_t> Texture2D::RawDataMutable() {
  // The caller may change any byte.
  MarkDirty(0, 0, width_, height_);
  return pixels_;
}

// The span still covers the whole buffer, so offsets count from the texture's first byte, not the
// region's. A region that misses the texture marks nothing.
std::span<std::uint8_t> Texture2D::RawDataMutable(RectInt region) {
  const int x0 = std::max(region.x, 0), y0 = std::max(region.y, 0);
  const int x1 = std::min(region.XMax(), width_), y1 = std::min(region.YMax(), height_);
  if (x1 > x0 && y1 > y0) MarkDirty(x0, y0, x1 - x0, y1 - y0);
  return pixels_;
}

void Texture2D::Apply(bool updateMipmaps) {
  std::optional<RectInt> changed = dirty_;
  if (dirty_) {
    // Kept apart from dirty_ so that it builds up over Apply(false) calls. Write A, Apply(false),
    // write B, Apply(): the last call rebuilds the chain under A and B and reports both as
    // changed.
    if (mipChain_) staleMips_ = Union(staleMips_, *dirty_);
    dirty_.reset();
  }
  // Levels above 0 change under the rebuilt region, so it goes up again.
  if (updateMipmaps && staleMips_) changed = Union(changed, RebuildMipmaps());
  // Must precede RecordChange, which stamps its entry with the current revision. The number rises
  // even when nothing changed; then no entry is added.
  ++revision_;
  if (changed) RecordChange(*changed);
}

bool Texture2D::Opaque() const {
  if (format_ == TextureFormat::RGB24) return true;
  if (dirty_) return false;
  // The scan runs at most once per revision and stops at the first pixel that is not opaque.
  if (!opaque_ || opaque_->first != revision_) {
    // RGBA32 keeps alpha last in each pixel, ARGB32 first.
    const size_t alpha = format_ == TextureFormat::ARGB32 ? 0 : 3;
    bool opaque = true;
    for (size_t i = alpha; i < pixels_.size() && opaque; i += 4) opaque = pixels_[i] == 255;
    opaque_ = {revision_, opaque};
  }
  return opaque_->second;
}

void Texture2D::RecordChange(RectInt region) {
  // A few entries keep the regions of the last Applies apart; the oldest
  // absorbs the one after it, so a renderer that is far behind gets their
  // union.
  constexpr size_t kRemembered = 8;
  changes_.push_back({revision_, region});
  if (changes_.size() > kRemembered) {
    // The merged entry keeps the later revision, so the list stays ascending. After revisions 1 to
    // 9, entry 2 holds the changes of 1 and 2; a query since 1 gets both, more than it needs but
    // never less.
    changes_[1].region = Union(changes_[0].region, changes_[1].region);
    changes_.erase(changes_.begin());
  }
}

std::optional<RectInt> Texture2D::ChangedSince(std::uint64_t revision) const {
  std::optional<RectInt> changed;
  // Walks from the newest entry and can stop at the first one that is not newer, because revisions
  // ascend. At revision 9, asking since 7 joins the regions of 8 and 9.
  for (auto change = changes_.rbegin(); change != changes_.rend() && change->revision > revision; ++change)
    changed = Union(changed, change->region);
  return changed;
}

void Texture2D::Reinitialize(int width, int height, TextureFormat format, bool mipChain) {
  Allocate(width, height, format, mipChain);
  // The GPU copy no longer matches: all of it goes with the next Apply.
  MarkDirty(0, 0, width_, height_);
}

// Needs staleMips_ to be set. Levels are built in ascending order since each averages the one
// before it, which must already be up to date. The result is in level 0 pixels, as the change
// history expects.
RectInt Texture2D::RebuildMipmaps() {
  const RectInt rebuilt = *staleMips_;
  RectInt region = rebuilt;
  staleMips_.reset();
  int sourceWidth = width_;
  int sourceHeight = height_;
  for (size_t level = 1; level <= mips_.size(); ++level) {
    const int width = std::max(1, sourceWidth / 2);
    const int height = std::max(1, sourceHeight / 2);
    // Reads the level below the one being built: level 1 decodes the raw bytes, level 3 reads
    // mips_[1].
    auto source = [&](int x, int y) {
      return level == 1
                 ? ReadPixel(&pixels_[Offset(x, y)], format_)
                 : mips_[level - 2][static_cast<size_t>(y) * static_cast<size_t>(sourceWidth) + static_cast<size_t>(x)];
    };
    // The pixels of this level whose 2x2 source block meets the region.
    const int x0 = region.XMin() / 2;
    const int y0 = region.YMin() / 2;
    const int x1 = std::min(width, (region.XMax() - 1) / 2 + 1);
    const int y1 = std::min(height, (region.YMax() - 1) / 2 + 1);
    auto& target = mips_[level - 1];
    for (int y = y0; y < y1; ++y) {
      // Once a side is down to 1 there is no second row or column, so the clamp reads the same one
      // twice and the mean of four still holds.
      const int sy0 = std::min(2 * y, sourceHeight - 1);
      const int sy1 = std::min(2 * y + 1, sourceHeight - 1);
      for (int x = x0; x < x1; ++x) {
        const int sx0 = std::min(2 * x, sourceWidth - 1);
        const int sx1 = std::min(2 * x + 1, sourceWidth - 1);
        target[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
            Average(source(sx0, sy0), source(sx1, sy0), source(sx0, sy1), source(sx1, sy1));
      }
    }
    // Becomes the source region of the next level. The max covers the odd edge above, where x0 = 2
    // and x1 = 2 or less leave nothing to rebuild.
    region = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    sourceWidth = width;
    sourceHeight = height;
  }
  return rebuilt;
}

// Level 0 includes writes still waiting for an Apply, while higher levels show the last rebuild.
// The level 0 reference points at a cache that a later call refills after a write.
const std::vector<Color32>& Texture2D::MipLevel(int level) const {
  if (level == 0) {
    if (!level0Current_) {
      level0_ = GetPixels32();
      level0Current_ = true;
    }
    return level0_;
  }
  if (level < 0 || level >= MipmapCount()) {
    Log::Error("Texture2D '{}': mip level {} does not exist ({} levels)", Name(), level, MipmapCount());
    // Static, so the returned reference outlives the call.
    static const std::vector<Color32> kNoLevel;
    return kNoLevel;
  }
  return mips_[static_cast<size_t>(level) - 1];
}

// Counts capacity, the memory held, rather than size. The level 0 copy adds to it once MipLevel(0)
// has been asked for.
size_t Texture2D::MemorySize() const {
  size_t bytes = Object::MemorySize() + pixels_.capacity() + level0_.capacity() * sizeof(Color32);
  for (const auto& level : mips_) bytes += level.capacity() * sizeof(Color32);
  return bytes;
}

}  // namespace platform
