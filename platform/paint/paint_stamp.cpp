#include "platform/paint/paint_stamp.h"

#include "platform/paint/simd_clones.h"
#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace platform {

namespace {

// A hard brush is a ramp this steep (in pixels): only centres within a
// thousandth of a pixel of its rim come out partly covered.
constexpr float kHardRimWidth = 1e-3f;
// How far (in pixels) a row's reach is widened, so that rounding never leaves
// out a pixel that takes paint: those in the margin are worked out like any
// other (and take none).
constexpr float kReachMargin = 1e-2f;

// [0, 1] by a max and a min, which vectorise to one instruction each
// (Mathf::Clamp01, which also maps NaN to 0, costs compares and blends).
inline float Saturate(float value) { return std::min(std::max(value, 0.0f), 1.0f); }

// The soft round profile: full coverage inside the hard core, a smoothstep
// down to nothing across the rim. Free of branches, so that the stamp's row
// loop vectorises.
struct CoverageRamp {
  float radius;
  float inverseRimWidth;

  static CoverageRamp Of(const PaintBrush& brush) {
    const float radius = std::max(brush.radius, 0.0f);
    const float rimWidth = radius * Mathf::Clamp01(brush.softness);
    return {radius, 1.0f / std::max(rimWidth, kHardRimWidth)};
  }

  float At(float distance) const {
    const float t = Saturate((radius - distance) * inverseRimWidth);  // 1 at the core, 0 at the rim
    return t * t * (3 - 2 * t);
  }
};

// The segment the brush sweeps; a still brush has a zero `along`.
struct Sweep {
  Vector2 from;
  Vector2 along;
  float inverseLengthSquared;

  Sweep(Vector2 start, Vector2 end) : from(start), along(end - start) {
    const float lengthSquared = along.SqrMagnitude();
    inverseLengthSquared = lengthSquared > 0 ? 1 / lengthSquared : 0;
  }
};

// What one stamp blends into each pixel.
struct Stamp {
  Sweep sweep;
  CoverageRamp ramp;
  float scale;            // brush strength in 1/256ths
  std::uint8_t paint[4];  // the colour in the texture's byte order, alpha 255
};

// The centres x + 0.5 of a row that lie strictly within `reach` of the
// segment from `a` to `b`: an interval, as the capsule round the segment is
// convex. It bounds the pixels a row's loop visits; those in the margin take
// no paint, so it need not be exact.
struct Chord {
  float left = 1;
  float right = 0;  // empty while left > right
  void Unite(float l, float r) {
    if (l > r) return;
    if (left > right) {
      left = l, right = r;
    } else {
      left = std::min(left, l), right = std::max(right, r);
    }
  }
};

// The chords of a capsule, row after row: the discs round its ends, and the
// band between them, where the projection onto the segment lies within it
// and the distance from its line within reach (each a range of x).
class Capsule {
 public:
  Capsule(Vector2 a, Vector2 b, float reach) : a_(a), b_(b), reach_(reach), along_(b - a) {
    lengthSquared_ = along_.SqrMagnitude();
    halfWidth_ = reach * std::sqrt(lengthSquared_);
    // Multiplying by these is as good as dividing here: the margin of the
    // reach covers the rounding.
    inverseX_ = along_.x != 0 ? 1 / along_.x : 0;
    inverseY_ = along_.y != 0 ? 1 / along_.y : 0;
  }

  Chord At(float y) const {
    Chord chord;
    for (const Vector2 end : {a_, b_}) {
      const float dy = y - end.y;
      const float squared = reach_ * reach_ - dy * dy;
      if (squared > 0) {
        const float half = std::sqrt(squared);
        chord.Unite(end.x - half, end.x + half);
      }
    }
    if (!(lengthSquared_ > 0)) return chord;
    const float ry = y - a_.y;
    float low = -std::numeric_limits<float>::infinity(), high = std::numeric_limits<float>::infinity();
    // from <= coefficient × (x − a.x) + constant <= to
    auto within = [&](float coefficient, float inverse, float constant, float from, float to) {
      if (coefficient == 0) {
        if (constant < from || constant > to) low = 1, high = 0;
        return;
      }
      float x0 = (from - constant) * inverse, x1 = (to - constant) * inverse;
      if (x0 > x1) std::swap(x0, x1);
      low = std::max(low, a_.x + x0), high = std::min(high, a_.x + x1);
    };
    within(along_.x, inverseX_, ry * along_.y, 0, lengthSquared_);
    within(along_.y, inverseY_, -ry * along_.x, -halfWidth_, halfWidth_);
    if (low <= high) chord.Unite(low, high);
    return chord;
  }

 private:
  Vector2 a_, b_;
  float reach_;
  Vector2 along_;
  float lengthSquared_ = 0;
  float halfWidth_ = 0;  // reach × length: the band's half width, scaled as the projection is
  float inverseX_ = 0, inverseY_ = 0;
};

// The brush's weight in 1/256ths for the pixel centre at (dx, dy) from the
// start of the sweep.
template <bool kSweeping>
inline std::uint32_t Weight(float dx, float dy, const Stamp& stamp) {
  const Sweep& sweep = stamp.sweep;
  float ox = dx;
  float oy = dy;
  if constexpr (kSweeping) {
    const float t = Saturate((dx * sweep.along.x + dy * sweep.along.y) * sweep.inverseLengthSquared);
    ox -= sweep.along.x * t;
    oy -= sweep.along.y * t;
  }
  return static_cast<std::uint32_t>(static_cast<int>(stamp.ramp.At(std::sqrt(ox * ox + oy * oy)) * stamp.scale + 0.5f));
}

// Pixels of a row that lie side by side in memory: `count` of them from
// `bytes`, the first centred at (dx, dy) from the start of the sweep.
// Pixel i of a run is centred at (dx + (first + i), dy): the offset is
// counted from where the row's pixels start, the same for every run of a
// row, so that a pixel's position (and weight) does not depend on which
// pixels the loop visits.
struct Run {
  std::uint8_t* bytes;
  int count;
  float dx;
  float dy;
  int first;
};

// "Over" compositing of four-byte pixels, two channels to a 32-bit multiply:
// every channel c moves towards the paint's p by the pixel's weight w, to
// (c × (256 − w) + p × w + 128) / 256, so alpha grows towards opaque. One
// loop that the compiler vectorises. Returns whether any weight is above zero.
// `bytes` is the run's own, restrict-qualified so the loop need not allow for
// overlap with anything else it reads.
template <bool kSweeping>
inline bool BlendRow4(std::uint8_t* __restrict bytes, const Run& run, const Stamp& stamp, std::uint32_t paintEven,
                      std::uint32_t paintOdd) {
  std::uint32_t any = 0;
  for (int i = 0; i < run.count; ++i) {
    const std::uint32_t weight = Weight<kSweeping>(run.dx + static_cast<float>(run.first + i), run.dy, stamp);
    const std::uint32_t keep = 256 - weight;
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, bytes + 4 * i, 4);
    // c × keep + p × (256 − keep), written with one multiply. A lane's
    // difference may go below zero, but wrapping arithmetic is exact and each
    // lane's sum ends in [0, 255 × 256 + 128], so no lane spills into the next.
    const std::uint32_t even =
        ((((pixel & 0x00FF00FFu) - paintEven) * keep + (paintEven << 8) + 0x00800080u) >> 8) & 0x00FF00FFu;
    const std::uint32_t odd =
        ((((pixel >> 8) & 0x00FF00FFu) - paintOdd) * keep + (paintOdd << 8) + 0x00800080u) & 0xFF00FF00u;
    pixel = even | odd;
    std::memcpy(bytes + 4 * i, &pixel, 4);
    any |= weight;
  }
  return any != 0;
}

// Every run of four-byte pixels.
template <bool kSweeping>
inline bool BlendRuns4(const std::vector<Run>& runs, const Stamp& stampRef) {
  // A local copy: the compiler cannot tell that the pixels never overlap it.
  const Stamp stamp = stampRef;
  std::uint32_t paint = 0;
  std::memcpy(&paint, stamp.paint, 4);
  const std::uint32_t paintEven = paint & 0x00FF00FFu;
  const std::uint32_t paintOdd = (paint >> 8) & 0x00FF00FFu;
  bool any = false;
  for (const Run& run : runs) any |= BlendRow4<kSweeping>(run.bytes, run, stamp, paintEven, paintOdd);
  return any;
}

// The two forms of the four-byte loop.
LIPSTICK_VECTOR_CLONES bool BlendStillRuns4(const std::vector<Run>& runs, const Stamp& stamp) {
  return BlendRuns4<false>(runs, stamp);
}
LIPSTICK_VECTOR_CLONES bool BlendSweptRuns4(const std::vector<Run>& runs, const Stamp& stamp) {
  return BlendRuns4<true>(runs, stamp);
}

// The same for three-byte pixels, a channel at a time.
template <bool kSweeping>
bool BlendRuns3(const std::vector<Run>& runs, const Stamp& stamp) {
  std::uint32_t any = 0;
  for (const Run& run : runs) {
    for (int i = 0; i < run.count; ++i) {
      const std::uint32_t weight = Weight<kSweeping>(run.dx + static_cast<float>(run.first + i), run.dy, stamp);
      std::uint8_t* pixel = run.bytes + 3 * i;
      for (int c = 0; c < 3; ++c)
        pixel[c] = static_cast<std::uint8_t>((pixel[c] * (256 - weight) + stamp.paint[c] * weight + 128) >> 8);
      any |= weight;
    }
  }
  return any != 0;
}

int PositiveModulo(int value, int size) {
  if (value >= 0 && value < size) return value;
  const int m = value % size;
  return m < 0 ? m + size : m;
}

}  // namespace

float BrushCoverage(const PaintBrush& brush, float distance) { return CoverageRamp::Of(brush).At(distance); }

bool PaintStroke(Texture2D& texture, Vector2 from, Vector2 to, const PaintBrush& brush) {
  const CoverageRamp ramp = CoverageRamp::Of(brush);
  const float strength = Mathf::Clamp01(brush.opacity) * Mathf::Clamp01(brush.color.a);
  if (ramp.radius <= 0 || strength <= 0) return false;
  if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) || !std::isfinite(to.y)) return false;

  const int width = texture.Width();
  const int height = texture.Height();
  const bool repeat = texture.WrapMode() == TextureWrapMode::Repeat;
  // The pixels whose centres lie strictly within `reach` of `centre`.
  auto firstPixel = [](float centre, float reach) { return static_cast<int>(std::floor(centre - reach - 0.5f)) + 1; };
  auto lastPixel = [](float centre, float reach) { return static_cast<int>(std::ceil(centre + reach - 0.5f)) - 1; };
  int xMin = firstPixel(std::min(from.x, to.x), ramp.radius);
  int xMax = lastPixel(std::max(from.x, to.x), ramp.radius);
  int yMin = firstPixel(std::min(from.y, to.y), ramp.radius);
  int yMax = lastPixel(std::max(from.y, to.y), ramp.radius);
  if (repeat) {
    // A brush larger than the texture would otherwise reach a pixel twice.
    xMax = std::min(xMax, xMin + width - 1);
    yMax = std::min(yMax, yMin + height - 1);
  } else {
    xMin = std::max(xMin, 0);
    yMin = std::max(yMin, 0);
    xMax = std::min(xMax, width - 1);
    yMax = std::min(yMax, height - 1);
  }
  if (xMax < xMin || yMax < yMin) return false;

  Stamp stamp{Sweep(from, to), ramp, strength * 256, {}};
  const Color32 colour = ToColor32(brush.color);
  WritePixel(stamp.paint, texture.Format(), {colour.r, colour.g, colour.b, 255});
  const int stride = BytesPerPixel(texture.Format());
  const bool sweeping = stamp.sweep.inverseLengthSquared > 0;

  // The box counts as written, in up to four pieces where it wraps round.
  auto wrapped = [&](int value, int size) { return repeat ? PositiveModulo(value, size) : value; };
  const int leftColumns = std::min(xMax - xMin + 1, width - wrapped(xMin, width));
  const int lowerRows = std::min(yMax - yMin + 1, height - wrapped(yMin, height));
  std::uint8_t* pixels = nullptr;
  for (const auto& [x, columns] :
       {std::pair{wrapped(xMin, width), leftColumns}, std::pair{0, xMax - xMin + 1 - leftColumns}})
    for (const auto& [y, rows] :
         {std::pair{wrapped(yMin, height), lowerRows}, std::pair{0, yMax - yMin + 1 - lowerRows}})
      if (columns > 0 && rows > 0) pixels = texture.RawDataMutable({x, y, columns, rows}).data();

  // The runs of every row: one, or two where a row wraps past the right edge.
  std::vector<Run> runs;
  runs.reserve(static_cast<size_t>(yMax - yMin + 1) * 2);
  // `count` pixels from x of the row, whose pixels start at `rowStart`.
  auto addRun = [&](int x, int row, int rowStart, int count) {
    std::uint8_t* bytes =
        pixels + (static_cast<size_t>(wrapped(row, height)) * static_cast<size_t>(width) + wrapped(x, width)) * stride;
    runs.push_back({bytes, count, static_cast<float>(rowStart) + 0.5f - from.x, static_cast<float>(row) + 0.5f - from.y,
                    x - rowStart});
  };
  // A round stamp covers a chord of each row; a stroke, the chord of the
  // capsule it sweeps, inside the row of its box.
  const Capsule reach(from, to, ramp.radius + kReachMargin);
  for (int y = yMin; y <= yMax; ++y) {
    const float centreY = static_cast<float>(y) + 0.5f;
    int rowStart = xMin;
    int rowEnd = xMax;
    if (!sweeping) {
      const float dy = centreY - from.y;
      const float reachSquared = ramp.radius * ramp.radius - dy * dy;
      if (reachSquared <= 0) continue;
      const float chord = std::sqrt(reachSquared);
      rowStart = std::max(rowStart, firstPixel(from.x, chord));
      rowEnd = std::min(rowEnd, lastPixel(from.x, chord));
    }
    int left = rowStart;
    int right = rowEnd;
    if (sweeping) {
      const Chord reached = reach.At(centreY);
      if (reached.left > reached.right) continue;
      left = std::max(left, firstPixel(reached.left, 0));
      right = std::min(right, lastPixel(reached.right, 0));
    }
    if (right < left) continue;
    // A row wraps past the right edge into a second part, whose pixels start
    // where it begins.
    const int secondStart = rowStart + std::min(rowEnd - rowStart + 1, width - wrapped(rowStart, width));
    // Runs are lengthened to whole vectors where the row has room: the
    // pixels added lie beyond the brush's reach, take no paint and stay as
    // they are, and the loops need no slow tail. A run may not reach into
    // the row's other part, nor past its end, nor a whole texture width past
    // the box's left edge (where a pixel met again would be painted twice).
    auto padded = [&](int x, int count, int limit) {
      constexpr int kVector = 16;
      return std::min({count + (kVector - count % kVector) % kVector, limit - wrapped(x, width), xMin + width - x});
    };
    if (left < secondStart) {
      const int last = std::min(right, secondStart - 1);
      addRun(left, y, rowStart, padded(left, last - left + 1, width));
    }
    if (right >= secondStart) {
      const int first = std::max(left, secondStart);
      addRun(first, y, secondStart,
             padded(first, right - first + 1, left < secondStart ? wrapped(left, width) : width));
    }
  }
  const bool changed = stride == 4 ? (sweeping ? BlendSweptRuns4(runs, stamp) : BlendStillRuns4(runs, stamp))
                                   : (sweeping ? BlendRuns3<true>(runs, stamp) : BlendRuns3<false>(runs, stamp));
  if (changed) texture.Apply();
  return changed;
}

}  // namespace platform
