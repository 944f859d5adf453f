// PNG files to and from textures. Decoding is hardened for files from
// anywhere: chunk CRCs and the zlib stream are checked, truncated data is
// refused, and the image size and chunk sizes are bounded, so a corrupt or
// hostile file gives an error naming it, never a crash or a huge allocation.
//
// PNG rows run from the top; texture rows from the bottom: both directions
// flip the rows, so the bottom row of a texture is the last row of its file.
#pragma once

#include "platform/render/texture.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

// Largest number of pixels a decoded file may have.
inline constexpr std::uint64_t kMaxPngPixels = 16ull * 1024 * 1024;

// How hard the encoder works: Small files (zlib's default level, filters
// chosen per row), or Fast to write (zlib's quickest level, one filter), for
// captures that are looked at once.
enum class PngCompression { Small, Fast };

// 8-bit RGB for RGB24 textures, 8-bit RGBA for the others; empty (after an
// error) if encoding fails.
std::vector<std::uint8_t> EncodeToPNG(const Texture2D& texture, PngCompression compression = PngCompression::Small);
// Writes the PNG bytes atomically; false (after logging) on failure.
bool SavePNG(const Texture2D& texture, const std::filesystem::path& file,
             PngCompression compression = PngCompression::Small);

// A new texture of the current stage: RGB24 for files without alpha (no
// alpha channel and no transparency chunk), RGBA32 otherwise, applied and
// readable. nullptr after an error that names `nameForErrors`.
Texture2D* DecodePNG(std::span<const std::uint8_t> bytes, std::string_view nameForErrors, bool mipChain = false);
// Reads and decodes a file; the texture is named after the file's stem.
Texture2D* LoadPNG(const std::filesystem::path& file);

}  // namespace platform
