/*
 * Keeps a GL texture for each Texture2D that has been bound, and brings it up to date at the
 * moment of binding. Bind compares the stored shape, revision and sampling modes with the
 * texture's present ones, then uploads everything, uploads the changed region, or only sets
 * parameters. The upload and sampling helpers act on whatever texture is bound to GL_TEXTURE_2D,
 * so Bind binds first. Init must run before the first Bind, with the GL context current.
 */
#include "platform/render/gl/gl_textures.h"

#include "platform/render/gl/pixel_order.h"

#include <algorithm>
#include <bit>

namespace platform::gl {

namespace {

// The mip levels are RGBA8 whatever the texture's format.
constexpr PixelLayout kMipFormat{GL_RGBA, GL_UNSIGNED_BYTE};

// Halves per level but stops at 1, as GL expects of a mip chain: an 8x2 texture has levels 4x1,
// 2x1 and 1x1.
int LevelSize(int size, int level) { return std::max(1, size >> level); }

// The rows of `region` from an image `rowLength` pixels wide starting at `pixels`.
void SubImage(int level, RectInt region, int rowLength, PixelLayout format, const void* pixels) {
  // These settings make GL step over the rest of each source row. For a region at (2, 3) in an
  // image 16 pixels wide, reading starts at pixel 3 * 16 + 2 = 50 and moves on 16 pixels per row.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, region.x);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, region.y);
  glTexSubImage2D(GL_TEXTURE_2D, level, region.x, region.y, region.width, region.height, format.format, format.type,
                  pixels);
  // Back to the defaults, because the whole-texture and packed uploads elsewhere assume rows with
  // no gaps or skips.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}

// Mip levels the texture really holds (each of the expected size).
int UsableLevels(const Texture2D& texture) {
  // Level 0 always counts. The chain is cut at the first level of the wrong size, so later levels
  // are ignored even if they are right.
  int levels = 1;
  while (levels < texture.MipmapCount()) {
    const size_t expected = static_cast<size_t>(LevelSize(texture.Width(), levels)) *
                            static_cast<size_t>(LevelSize(texture.Height(), levels));
    if (texture.MipLevel(levels).size() != expected) break;
    ++levels;
  }
  return levels;
}

}  // namespace

PixelLayout PixelLayoutOf(TextureFormat format) {
#if !LIPSTICK_GL_ES
  switch (format) {
    case TextureFormat::RGB24: return {GL_RGB, GL_UNSIGNED_BYTE};
    // Bytes A, R, G, B read as one little-endian 32-bit word put B in the
    // top byte: exactly BGRA in GL's 8_8_8_8 packing.
    case TextureFormat::ARGB32: return {GL_BGRA, GL_UNSIGNED_INT_8_8_8_8};
    case TextureFormat::RGBA32: break;
  }
#else
  (void)format;
#endif
  // RGBA32 ends here, and under OpenGL ES so does each other format, which is why the ES uploads
  // convert with RegionAsRgba first.
  return {GL_RGBA, GL_UNSIGNED_BYTE};
}
static_assert(std::endian::native == std::endian::little, "the ARGB32 layout assumes a little-endian machine");

TextureCache::~TextureCache() {
  for (auto& [id, entry] : entries_) glDeleteTextures(1, &entry.name);
  // The names are still 0 if Init never ran, and then no GL call is made for them.
  if (white_ != 0) glDeleteTextures(1, &white_);
  if (copySampler_ != 0) glDeleteSamplers(1, &copySampler_);
}

void TextureCache::Init() {
  // Rows of any width are tightly packed, as the textures keep them.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Both alignments are context state and stay set for later transfers. With GL's default of 4, an
  // RGB24 row 3 pixels wide would be taken as 12 bytes instead of 9.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenSamplers(1, &copySampler_);
  // A minifying filter without mipmaps, so copies sample level 0 only.
  glSamplerParameteri(copySampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glSamplerParameteri(copySampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(copySampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(copySampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void TextureCache::Bind(const Texture2D* texture, bool forCopy) {
  glActiveTexture(GL_TEXTURE0);
  // A bound sampler object overrides the texture's own filter and wrap parameters; 0 lets those
  // apply again. Setting it on each call keeps a copy's sampler from leaking into the next draw.
  glBindSampler(0, forCopy ? copySampler_ : 0);
  if (texture == nullptr) {
    glBindTexture(GL_TEXTURE_2D, white_);
    return;
  }
  auto [it, added] = entries_.try_emplace(texture->Id());
  Entry& entry = it->second;
  if (added) {
    entry.texture = texture->weak_from_this();
    glGenTextures(1, &entry.name);
  }
  glBindTexture(GL_TEXTURE_2D, entry.name);
  // The usable level count is part of the shape, so gaining or losing mip levels also causes a
  // full upload.
  const bool reshaped = entry.width != texture->Width() || entry.height != texture->Height() ||
                        entry.format != texture->Format() || entry.levels != UsableLevels(*texture);
  if (added || reshaped) {
    UploadAll(entry, *texture);
    // Must follow UploadAll, since the choice of filter depends on entry.levels.
    ApplySampling(entry, *texture);
  } else if (entry.revision != texture->Revision()) {
    // With no region reported nothing is sent, yet the revision below still moves on.
    if (const auto region = texture->ChangedSince(entry.revision)) UploadRegion(entry, *texture, *region);
  }
  entry.revision = texture->Revision();
  if (entry.wrap != texture->WrapMode() || entry.filter != texture->Filter()) ApplySampling(entry, *texture);
}

void TextureCache::UploadAll(Entry& entry, const Texture2D& texture) {
  entry.width = texture.Width();
  entry.height = texture.Height();
  entry.format = texture.Format();
  entry.levels = UsableLevels(texture);
  const PixelLayout format = PixelLayoutOf(texture.Format());
  if (kOpenGlEs && texture.Format() != TextureFormat::RGBA32) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, entry.width, entry.height, 0, format.format, format.type,
                 RegionAsRgba(texture, {0, 0, entry.width, entry.height}).data());
  } else {
    // Storage is RGBA8 for all formats; for RGB24 sources GL fills alpha with 1.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, entry.width, entry.height, 0, format.format, format.type,
                 texture.RawData().data());
  }
  for (int level = 1; level < entry.levels; ++level)
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, LevelSize(entry.width, level), LevelSize(entry.height, level), 0,
                 kMipFormat.format, kMipFormat.type, texture.MipLevel(level).data());
  // Without this limit GL would expect a chain down to 1x1, and a mipmapped filter would find a
  // shortened one incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, entry.levels - 1);
}

void TextureCache::UploadRegion(const Entry& entry, const Texture2D& texture, RectInt region) {
  // The upper bounds are clamped from x0 and y0 up, so a region outside the texture becomes empty
  // rather than negative.
  const int x0 = std::clamp(region.XMin(), 0, entry.width), x1 = std::clamp(region.XMax(), x0, entry.width);
  const int y0 = std::clamp(region.YMin(), 0, entry.height), y1 = std::clamp(region.YMax(), y0, entry.height);
  if (x1 == x0 || y1 == y0) return;
  if (kOpenGlEs && entry.format != TextureFormat::RGBA32) {
    // The changed block in RGBA order, its rows tightly packed (the unpack
    // settings are at their defaults between uploads).
    const RectInt changed{x0, y0, x1 - x0, y1 - y0};
    glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, changed.width, changed.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    RegionAsRgba(texture, changed).data());
  } else {
    SubImage(0, {x0, y0, x1 - x0, y1 - y0}, entry.width, PixelLayoutOf(entry.format), texture.RawData().data());
  }
  // Each level above covers the region halved, rounded outwards.
  for (int level = 1; level < entry.levels; ++level) {
    const int width = LevelSize(entry.width, level), height = LevelSize(entry.height, level);
    // Columns 5 to 7 of a 16-wide texture (x0 = 5, x1 = 8) become lx0 = 2, lx1 = 4 at level 1. Odd
    // sizes need the limit: in a 5-wide texture column 4 maps to 2, but level 1 is only 2 wide, so
    // column 1 is sent.
    const int lx0 = std::min(x0 >> level, width - 1), ly0 = std::min(y0 >> level, height - 1);
    const int lx1 = std::clamp(((x1 - 1) >> level) + 1, lx0 + 1, width);
    const int ly1 = std::clamp(((y1 - 1) >> level) + 1, ly0 + 1, height);
    SubImage(level, {lx0, ly0, lx1 - lx0, ly1 - ly0}, width, kMipFormat, texture.MipLevel(level).data());
  }
}

void TextureCache::ApplySampling(Entry& entry, const Texture2D& texture) {
  entry.wrap = texture.WrapMode();
  entry.filter = texture.Filter();
  const GLint wrap = entry.wrap == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // Mipmapped filters are chosen only when there are levels beyond 0. Magnification has no
  // mipmapped modes, so Trilinear magnifies like Bilinear.
  const bool mipmapped = entry.levels > 1;
  GLint minFilter = GL_LINEAR, magFilter = GL_LINEAR;
  switch (entry.filter) {
    case FilterMode::Point:
      minFilter = mipmapped ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
      magFilter = GL_NEAREST;
      break;
    case FilterMode::Bilinear: minFilter = mipmapped ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR; break;
    case FilterMode::Trilinear: minFilter = mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR; break;
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
}

void TextureCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // The object can outlive its destruction while something still shares ownership of it, so a
    // successful lock alone does not keep the entry.
    if (const auto texture = it->second.texture.lock(); texture != nullptr && !texture->IsDestroyed()) {
      ++it;
    } else {
      glDeleteTextures(1, &it->second.name);
      // erase returns the next entry, so the loop advances only when an entry is kept.
      it = entries_.erase(it);
    }
  }
}

}  // namespace platform::gl
