/*
 * Converts between Texture2D pixels and PNG data in memory through libspng, with thin wrappers
 * that read or write a file. Both directions carry one libspng error code through their steps: a
 * step runs only while the code is 0, and a later check logs it and gives back an empty vector or
 * nullptr. Encoding streams the texture row by row, walking it backwards; decoding fills a whole
 * image first and flips it into a new texture at the end, so a failed decode creates no texture.
 */
#include "platform/render/png.h"

#include "platform/base/log.h"
#include "platform/base/object_registry.h"
#include "platform/scene/resources.h"
#include "platform/storage/storage.h"

#include <spng.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform {

namespace {

// Bounds for what one file may make the decoder hold: any single chunk, and
// all the ancillary chunks it keeps together.
constexpr size_t kMaxChunkBytes = 64u * 1024 * 1024;
constexpr size_t kMaxChunkCacheBytes = 64u * 1024 * 1024;

// Ties the libspng context to scope, so that the early error returns free it too.
struct ContextDeleter {
  void operator()(spng_ctx* context) const { spng_ctx_free(context); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

// spng_get_png_buffer hands over a buffer from malloc that the caller owns, so it has to go back
// through free, not delete.
struct BufferDeleter {
  void operator()(void* buffer) const { std::free(buffer); }
};

// Copies rows between the bottom-first texture order and the top-first file
// order (the same swap both ways).
void FlipRows(std::span<const std::uint8_t> from, std::span<std::uint8_t> to, size_t rowBytes) {
  // The row count comes from the source, so `to` must hold at least as many bytes and must not
  // overlap it. With 18 bytes and rowBytes 6 there are 3 rows, and row 0 lands at offset 12.
  const size_t rows = from.size() / rowBytes;
  for (size_t row = 0; row < rows; ++row)
    std::memcpy(to.data() + (rows - 1 - row) * rowBytes, from.data() + row * rowBytes, rowBytes);
}

// Hands the encoder the texture's rows in file order (the top row first),
// as RGB8 or RGBA8: straight from the texture's bytes, or an ARGB32 row
// reordered into one kept row.
int EncodeRows(spng_ctx* context, const Texture2D& texture) {
  const auto width = static_cast<size_t>(texture.Width());
  const size_t rowBytes = width * static_cast<size_t>(BytesPerPixel(texture.Format()));
  const std::uint8_t* pixels = texture.RawData().data();
  // Has a size only for ARGB32; being non-empty is what later selects the reordering path.
  std::vector<std::uint8_t> reordered(texture.Format() == TextureFormat::ARGB32 ? rowBytes : 0);
  int error = 0;
  for (int row = texture.Height() - 1; row >= 0 && error == 0; --row) {
    const std::uint8_t* bytes = pixels + static_cast<size_t>(row) * rowBytes;
    if (!reordered.empty()) {
      for (size_t x = 0; x < width; ++x) {
        const Color32 c = texture.GetPixel32(static_cast<int>(x), row);
        std::uint8_t* to = &reordered[x * 4];
        to[0] = c.r, to[1] = c.g, to[2] = c.b, to[3] = c.a;
      }
      bytes = reordered.data();
    }
    // libspng answers the last row with SPNG_EOI, not 0. That also ends the loop, and the return
    // below turns it into success.
    error = spng_encode_row(context, bytes, rowBytes);
  }
  return error == SPNG_EOI ? 0 : error;
}

Texture2D* DecodeFailure(std::string_view name, int code) {
  Log::Error("{}: cannot decode the PNG file: {}", name, spng_strerror(code));
  return nullptr;
}

}  // namespace

std::vector<std::uint8_t> EncodeToPNG(const Texture2D& texture, PngCompression compression) {
  const bool opaque = texture.Format() == TextureFormat::RGB24;
  Context context(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!context) {
    Log::Error("Texture2D '{}': cannot encode PNG: out of memory", texture.Name());
    return {};
  }
  spng_ihdr header{};
  header.width = static_cast<std::uint32_t>(texture.Width());
  header.height = static_cast<std::uint32_t>(texture.Height());
  header.bit_depth = 8;
  header.color_type = static_cast<std::uint8_t>(opaque ? SPNG_COLOR_TYPE_TRUECOLOR : SPNG_COLOR_TYPE_TRUECOLOR_ALPHA);
  int error = spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
  // Small sets neither option and so keeps libspng's defaults.
  if (error == 0 && compression == PngCompression::Fast) {
    error = spng_set_option(context.get(), SPNG_IMG_COMPRESSION_LEVEL, 1);
    if (error == 0) error = spng_set_option(context.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE);
  }
  if (error == 0) error = spng_set_ihdr(context.get(), &header);
  // No pixels are passed here: progressive mode only prepares the encoder for the rows that
  // EncodeRows feeds it. SPNG_FMT_PNG means those rows are already in the header's layout, so the
  // colour type above must match the bytes per pixel sent. Finalize writes the end chunk after the
  // last row.
  if (error == 0)
    error = spng_encode_image(context.get(), nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
  if (error == 0) error = EncodeRows(context.get(), texture);
  size_t length = 0;
  std::unique_ptr<void, BufferDeleter> buffer;
  if (error == 0) buffer.reset(spng_get_png_buffer(context.get(), &length, &error));
  if (error != 0 || !buffer) {
    Log::Error("Texture2D '{}': cannot encode PNG: {}", texture.Name(), spng_strerror(error));
    return {};
  }
  const auto* bytes = static_cast<const std::uint8_t*>(buffer.get());
  return {bytes, bytes + length};
}

bool SavePNG(const Texture2D& texture, const std::filesystem::path& file, PngCompression compression) {
  const auto bytes = EncodeToPNG(texture, compression);
  // An empty result means encoding failed; the file is then not touched.
  return !bytes.empty() && Files::WriteBytes(file, bytes);
}

Texture2D* DecodePNG(std::span<const std::uint8_t> bytes, std::string_view nameForErrors, bool mipChain) {
  Context context(spng_ctx_new(0));
  if (!context) return DecodeFailure(nameForErrors, SPNG_EMEM);
  spng_ctx* ctx = context.get();
  // Critical chunks with a bad CRC fail; damaged ancillary ones are dropped.
  int error = spng_set_crc_action(ctx, SPNG_CRC_ERROR, SPNG_CRC_DISCARD);
  // The limits are set before spng_get_ihdr starts reading, so they hold from the first chunk on.
  if (error == 0) error = spng_set_image_limits(ctx, Texture2D::kMaxSize, Texture2D::kMaxSize);
  if (error == 0) error = spng_set_chunk_limits(ctx, kMaxChunkBytes, kMaxChunkCacheBytes);
  if (error == 0) error = spng_set_png_buffer(ctx, bytes.data(), bytes.size());
  spng_ihdr header{};
  if (error == 0) error = spng_get_ihdr(ctx, &header);
  if (error != 0) return DecodeFailure(nameForErrors, error);

  // Each side can be within its limit while the product is too large, so this is tested before the
  // image is allocated. Widening to 64 bits matters: 65536 x 65536 would wrap to 0 in 32 bits.
  // Exactly 4096 x 4096 still passes.
  if (static_cast<std::uint64_t>(header.width) * header.height > kMaxPngPixels) {
    Log::Error("{}: the PNG image of {}x{} has more than {} pixels", nameForErrors, header.width, header.height,
               kMaxPngPixels);
    return nullptr;
  }
  spng_trns transparency{};
  // spng_get_trns gives 0 only if the file has a transparency chunk, so a palette, grey or RGB
  // image with one also decodes to RGBA.
  const bool alpha = header.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ||
                     header.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA || spng_get_trns(ctx, &transparency) == 0;
  const int format = alpha ? SPNG_FMT_RGBA8 : SPNG_FMT_RGB8;
  size_t size = 0;
  error = spng_decoded_image_size(ctx, format, &size);
  std::vector<std::uint8_t> image;
  if (error == 0) {
    image.resize(size);
    // Without SPNG_DECODE_TRNS the transparency chunk would be ignored and its pixels would come
    // out opaque.
    error = spng_decode_image(ctx, image.data(), size, format, alpha ? SPNG_DECODE_TRNS : 0);
  }
  // The chunks after the image, up to the end chunk, are checked too: a file
  // cut short after its pixel data is still a truncated file.
  if (error == 0) error = spng_decode_chunks(ctx);
  if (error != 0) return DecodeFailure(nameForErrors, error);

  auto* texture = New<Texture2D>(static_cast<int>(header.width), static_cast<int>(header.height),
                                 alpha ? TextureFormat::RGBA32 : TextureFormat::RGB24, mipChain);
  // The decoded rows are tightly packed, so the size divided by the height is the row length: 100
  // x 50 in RGB8 is 15000 bytes, 300 a row.
  FlipRows(image, texture->RawDataMutable(), size / header.height);
  texture->Apply();
  return texture;
}

Texture2D* LoadPNG(const std::filesystem::path& file) {
  const auto bytes = Files::ReadBytes(file);
  if (!bytes) {
    Log::Error("{}: cannot read the PNG file", file.string());
    return nullptr;
  }
  Texture2D* texture = DecodePNG(*bytes, file.string());
  if (texture != nullptr) texture->SetName(file.stem().string());
  return texture;
}

}  // namespace platform
