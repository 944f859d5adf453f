// Textures on the GPU. The first use sends a texture whole (with its mip
// chain) and keeps the texture's revision; a later use at a newer revision
// sends only what changed since the kept one. Textures that have been
// destroyed are freed by Sweep().
#pragma once

#include "platform/base/object.h"
#include "platform/render/gl/gl_api.h"
#include "platform/render/texture.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace platform::gl {

// How a texture's bytes are described to GL, for uploads and reads alike:
// level 0 in the texture's own byte order (under OpenGL ES always RGBA bytes:
// the others are put in that order on the way, pixel_order.h).
struct PixelLayout {
  GLenum format;
  GLenum type;
};
PixelLayout PixelLayoutOf(TextureFormat format);

class TextureCache {
 public:
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Makes the plain white texture that untextured draws sample.
  void Init();
  // Binds the texture to unit 0, uploading what changed; nullptr binds white.
  // `forCopy` samples bilinearly and clamped whatever the texture's modes.
  void Bind(const Texture2D* texture, bool forCopy = false);
  void Sweep();

 private:
  struct Entry {
    // Watched, never changed: the cache only reads textures.
    std::weak_ptr<const Object> texture;
    std::uint64_t revision = 0;
    GLuint name = 0;
    int width = 0;
    int height = 0;
    TextureFormat format = TextureFormat::RGBA32;
    int levels = 0;
    TextureWrapMode wrap = TextureWrapMode::Repeat;
    FilterMode filter = FilterMode::Bilinear;
  };
  void UploadAll(Entry& entry, const Texture2D& texture);
  void UploadRegion(const Entry& entry, const Texture2D& texture, RectInt region);
  static void ApplySampling(Entry& entry, const Texture2D& texture);

  GLuint white_ = 0;
  GLuint copySampler_ = 0;
  std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace platform::gl
