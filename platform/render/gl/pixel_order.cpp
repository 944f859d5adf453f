/*
 * Converts pixel blocks between a texture's own byte order and tightly packed RGBA, one function
 * for each direction. Both walk the block pixel by pixel and find bytes through Offset, using the
 * texture's width as row length on one side and the block's width on the other. The block must lie
 * inside the texture, as neither function clips.
 */
#include "platform/render/gl/pixel_order.h"

#include <algorithm>

namespace platform::gl {

namespace {

// Offset of pixel (x, y) in bytes of `size` per pixel, rows `width` pixels apart.
size_t Offset(int x, int y, int width, int size) {
  // Widened before multiplying, so large images do not overflow int. Pixel (2, 1) at width 5 and 3
  // bytes per pixel is at (5 + 2) * 3 = 21.
  return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * static_cast<size_t>(size);
}

}  // namespace

std::vector<std::uint8_t> RegionAsRgba(const Texture2D& texture, RectInt region) {
  const TextureFormat format = texture.Format();
  const int size = BytesPerPixel(format);
  const std::span<const std::uint8_t> bytes = texture.RawData();
  std::vector<std::uint8_t> rgba(static_cast<size_t>(region.width) * static_cast<size_t>(region.height) * 4);
  for (int y = 0; y < region.height; ++y) {
    for (int x = 0; x < region.width; ++x) {
      const std::uint8_t* from = &bytes[Offset(region.x + x, region.y + y, texture.Width(), size)];
      std::uint8_t* to = &rgba[Offset(x, y, region.width, 4)];
      switch (format) {
        case TextureFormat::RGBA32: std::copy_n(from, 4, to); break;
        case TextureFormat::RGB24: to[0] = from[0], to[1] = from[1], to[2] = from[2], to[3] = 255; break;
        // Alpha moves from first to last: 255, 10, 20, 30 becomes 10, 20, 30, 255.
        case TextureFormat::ARGB32: to[0] = from[1], to[1] = from[2], to[2] = from[3], to[3] = from[0]; break;
      }
    }
  }
  return rgba;
}

void WriteRgbaInto(std::span<const std::uint8_t> rgba, int width, int height, Texture2D& texture, int x, int y) {
  const TextureFormat format = texture.Format();
  const int size = BytesPerPixel(format);
  const std::span<std::uint8_t> bytes = texture.RawDataMutable({x, y, width, height});
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const std::uint8_t* from = &rgba[Offset(column, row, width, 4)];
      // The span is indexed from the texture's first pixel, not from the corner of the requested
      // rectangle.
      std::uint8_t* to = &bytes[Offset(x + column, y + row, texture.Width(), size)];
      switch (format) {
        case TextureFormat::RGBA32: std::copy_n(from, 4, to); break;
        // The source alpha is dropped, so RGB24 reads back through RegionAsRgba as opaque.
        case TextureFormat::RGB24: to[0] = from[0], to[1] = from[1], to[2] = from[2]; break;
        case TextureFormat::ARGB32: to[0] = from[3], to[1] = from[0], to[2] = from[1], to[3] = from[2]; break;
      }
    }
  }
}

}  // namespace platform::gl
