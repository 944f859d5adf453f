// A texture's bytes as RGBA and back, for a GL that uploads and reads only
// RGBA bytes (OpenGL ES 3.0, WebGL 2): what RGB24 and ARGB32 textures hold
// is put in that order on the way, and out of it on the way back.
#pragma once

#include "platform/base/math.h"
#include "platform/render/texture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform::gl {

// The pixels of `region` (inside the texture) as tightly packed RGBA bytes,
// rows from the region's bottom.
std::vector<std::uint8_t> RegionAsRgba(const Texture2D& texture, RectInt region);
// Writes a `width` x `height` block of tightly packed RGBA bytes into the
// texture's bytes at (x, y), in the texture's own format (the block inside
// the texture); counts as a write of that block.
void WriteRgbaInto(std::span<const std::uint8_t> rgba, int width, int height, Texture2D& texture, int x, int y);

}  // namespace platform::gl
