// Textures keep their pixels on the CPU side; writes touch that copy and
// Apply() marks what changed for upload, so the renderer sends only the
// changed region. Rows count from the bottom (row 0), columns from the left.
//
// Formats have 8-bit channels: RGBA32, RGB24 (no alpha: reads give a = 1)
// and ARGB32 (stored in that byte order). Pixel reads and writes outside the
// texture resolve by the wrap mode (clamp or repeat).
#pragma once

#include "platform/base/math.h"
#include "platform/base/object.h"
#include "platform/base/type_registry.h"

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace platform {

enum class TextureFormat { RGBA32, RGB24, ARGB32 };
enum class TextureWrapMode { Repeat, Clamp };
enum class FilterMode { Point, Bilinear, Trilinear };

// Bytes per pixel of a format.
int BytesPerPixel(TextureFormat format);
// Stores `color` at `bytes` in the format's byte order (RGB24 drops alpha).
void WritePixel(std::uint8_t* bytes, TextureFormat format, Color32 color);

class Texture2D : public Object {
  LIPSTICK_OBJECT(Texture2D, Object)

 public:
  // The platform's default format (RGBA32).
  static constexpr TextureFormat kDefaultFormat = TextureFormat::RGBA32;
  // Largest width or height accepted (also the bound for decoded files and
  // the screen): what a phone's GPU takes. A larger one would cost hundreds
  // of megabytes a copy.
  static constexpr int kMaxSize = 4096;

  Texture2D();
  // Sizes are clamped to 1..kMaxSize (with an error for bad sizes). New
  // pixels are opaque-free black (0, 0, 0, 0); RGB24 reads them as a = 1.
  Texture2D(int width, int height, TextureFormat format = kDefaultFormat, bool mipChain = false);

  int Width() const { return width_; }
  int Height() const { return height_; }
  TextureFormat Format() const { return format_; }
  bool HasMipmaps() const { return mipChain_; }
  // Levels in the mip chain (1 without mipmaps).
  int MipmapCount() const;

  TextureWrapMode WrapMode() const { return wrap_; }
  void SetWrapMode(TextureWrapMode mode) { wrap_ = mode; }
  FilterMode Filter() const { return filter_; }
  void SetFilter(FilterMode mode) { filter_ = mode; }

  // Per pixel (level 0).
  Color32 GetPixel32(int x, int y) const;
  void SetPixel32(int x, int y, Color32 color);
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color color);
  // Bilinear sample at normalised coordinates (u, v in 0..1), honouring the
  // wrap mode; pixel centres sit at (x + 0.5) / width.
  Color GetPixelBilinear(float u, float v) const;

  // Bulk, row by row from the bottom; sizes must match width × height.
  std::vector<Color32> GetPixels32() const;
  void SetPixels32(std::span<const Color32> pixels);
  std::vector<Color> GetPixels() const;
  void SetPixels(std::span<const Color> pixels);
  // A block of pixels; out-of-range blocks are clipped with an error.
  std::vector<Color32> GetPixels32(int x, int y, int blockWidth, int blockHeight) const;
  void SetPixels32(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> pixels);
  // SetPixels32(source.GetPixels32()), with the bytes copied as they are
  // when both textures share their size and format.
  void CopyPixels(const Texture2D& source);

  // The raw bytes of level 0 in the texture's format.
  std::span<const std::uint8_t> RawData() const { return pixels_; }
  std::span<std::uint8_t> RawDataMutable();
  // The same bytes, for a caller that writes inside `region` only: counts as
  // a write of that region (clipped to the texture).
  std::span<std::uint8_t> RawDataMutable(RectInt region);

  // Hands the pixels written since the last Apply to the renderer (a new
  // revision) and, with mipmaps, rebuilds the chain (box filter).
  // `updateMipmaps` false keeps the chain as it was.
  void Apply(bool updateMipmaps = true);
  // Resizes, dropping the pixels.
  void Reinitialize(int width, int height, TextureFormat format, bool mipChain);

  // Bumped on every Apply: a renderer keeps the revision it uploaded and
  // compares.
  std::uint64_t Revision() const { return revision_; }
  // What the Applies after `revision` changed, in level-0 pixels; empty
  // when they changed nothing. With mipmaps, levels above 0 changed under
  // the region (scaled down per level). The region is exact for the last
  // few Applies and may be larger for older revisions (it never misses a
  // change). A new texture has changed nothing (a renderer sends it whole
  // the first time it sees it); RawDataMutable and Reinitialize count as
  // writes of every pixel.
  std::optional<RectInt> ChangedSince(std::uint64_t revision) const;
  // Level `level` of the mip chain as RGBA8 (level 0 is the texture itself).
  const std::vector<Color32>& MipLevel(int level) const;
  // Whether every pixel is opaque (alpha 255; always for RGB24), so that
  // the texture drawn at full colour hides what is under it. False while
  // writes wait for an Apply (the renderer still has the pixels before).
  bool Opaque() const;

  size_t MemorySize() const override;

 private:
  // Sets the size and format; every pixel and mip level blank, nothing pending.
  void Allocate(int width, int height, TextureFormat format, bool mipChain);
  // Resolves (x, y) by the wrap mode; false for an empty texture.
  bool Resolve(int& x, int& y) const;
  // The part of the block inside the texture; logs an error when that is not all of it.
  RectInt ClipBlock(const char* operation, RectInt block) const;
  size_t Offset(int x, int y) const;
  void MarkDirty(int x, int y, int w, int h);
  // Rebuilds the chain under the stale region; returns that region.
  RectInt RebuildMipmaps();
  // Remembers what the Apply that made the current revision changed.
  void RecordChange(RectInt region);

  int width_ = 1;
  int height_ = 1;
  TextureFormat format_ = kDefaultFormat;
  bool mipChain_ = false;
  TextureWrapMode wrap_ = TextureWrapMode::Repeat;
  FilterMode filter_ = FilterMode::Bilinear;
  std::vector<std::uint8_t> pixels_;
  std::vector<std::vector<Color32>> mips_;  // levels 1.. when mipChain_
  std::optional<RectInt> dirty_;            // written since the last Apply
  std::optional<RectInt> staleMips_;        // applied, chain not yet rebuilt under it
  // What recent Applies changed, oldest first; the oldest entry also holds
  // everything changed before it.
  struct Change {
    std::uint64_t revision;
    RectInt region;
  };
  std::vector<Change> changes_;
  mutable std::vector<Color32> level0_;  // MipLevel(0), made on demand
  mutable bool level0Current_ = false;
  // Opaque() as worked out at a revision.
  mutable std::optional<std::pair<std::uint64_t, bool>> opaque_;
  std::uint64_t revision_ = 0;
};

}  // namespace platform
