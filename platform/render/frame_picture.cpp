/*
 * Flattens a frame into one list of 64-bit values, so that comparing two frames is comparing two
 * vectors. The constructor walks the passes, then the overlay, and the Add overloads append each
 * field. Mesh and texture contents enter only as ids and revisions.
 */
#include "platform/render/frame_picture.h"

#include "platform/base/bits.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace platform {

FramePicture::FramePicture(const std::vector<CameraPass>& passes, const std::vector<ScreenQuad>& overlay) {
  for (const CameraPass& pass : passes) {
    const Camera& camera = *pass.camera;
    Add(static_cast<std::uint64_t>(camera.clearFlags));
    Add(camera.backgroundColor);
    for (float value : pass.viewProjection.m) Add(value);
    // Written ahead of the items, so item lists of different lengths already differ here.
    Add(static_cast<std::uint64_t>(pass.items.size()));
    for (const DrawItem& item : pass.items) {
      Add(item.mesh != nullptr ? item.mesh->Id() : 0);
      Add(item.mesh != nullptr ? item.mesh->Revision() : 0);
      for (float value : item.model.m) Add(value);
      Add(static_cast<std::uint64_t>(item.shader));
      Add(item.color);
      Add(item.texture);
      Add(item.uvScale.x), Add(item.uvScale.y), Add(item.uvOffset.x), Add(item.uvOffset.y);
      // The cast picks the integer overload; a bare bool converts equally well to float, which
      // makes the call ambiguous.
      Add(static_cast<std::uint64_t>(item.transparent));
    }
  }
  Add(static_cast<std::uint64_t>(overlay.size()));
  for (const ScreenQuad& quad : overlay) {
    for (const Rect& rect : {quad.rect, quad.uv, quad.clip})
      Add(rect.x), Add(rect.y), Add(rect.width), Add(rect.height);
    Add(quad.color);
    Add(quad.texture);
  }
}

void FramePicture::Add(std::uint64_t value) { values_.push_back(value); }

// Bits compare exactly: 0.0 and -0.0 count as different, while a NaN equals one with the same
// bits.
void FramePicture::Add(float value) { values_.push_back(FloatBits(value)); }

void FramePicture::Add(const Color& color) { Add(color.r), Add(color.g), Add(color.b), Add(color.a); }

void FramePicture::Add(const Texture2D* texture) {
  if (texture == nullptr) return Add(std::uint64_t{0});
  Add(texture->Id());
  Add(texture->Revision());
  // What a reshaped texture's next use uploads whole, with or without an Apply.
  Add(static_cast<std::uint64_t>(texture->Width()) << 32 | static_cast<std::uint32_t>(texture->Height()));
  // One value holds all three while wrap mode and filter stay below 256: format 2, wrap 1, filter
  // 1 give 0x20101.
  Add(static_cast<std::uint64_t>(texture->Format()) << 16 | static_cast<std::uint64_t>(texture->WrapMode()) << 8 |
      static_cast<std::uint64_t>(texture->Filter()));
  Add(static_cast<std::uint64_t>(texture->MipmapCount()));
}

}  // namespace platform
