/*
 * Converts between render targets and textures by creating the destination object and copying
 * through the active render target. Both functions change that global state, so a caller that
 * needs the former target must save it first.
 */
#include "libs/services/capture/render_texture_util.h"

#include "platform/base/object_registry.h"
#include "platform/render/render_target.h"
#include "platform/render/texture.h"

namespace Util {

platform::Texture2D* RenderTargetToTexture(platform::RenderTarget* renderTexture) {
  if (!platform::IsAlive(renderTexture)) return nullptr;
  auto* texture = platform::New<platform::Texture2D>(renderTexture->Width(), renderTexture->Height(),
                                                     platform::TextureFormat::ARGB32, false);
  // ReadPixels takes its pixels from the active target, so this must come first.
  platform::RenderTarget::SetActive(renderTexture);
  platform::RenderTarget::ReadPixels(*texture, {0, 0, renderTexture->Width(), renderTexture->Height()}, 0, 0);
  texture->SetWrapMode(platform::TextureWrapMode::Clamp);
  texture->Apply();
  return texture;
}

platform::RenderTarget* TextureToRenderTarget(const platform::Texture2D* texture2D) {
  if (!platform::IsAlive(texture2D)) return nullptr;
  // Integer division drops the odd pixel: 513 by 257 becomes 256 by 128.
  auto* target = platform::New<platform::RenderTarget>(texture2D->Width() / 2, texture2D->Height() / 2, 0);
  platform::RenderTarget::SetActive(target);
  platform::RenderTarget::Blit(*texture2D, *target);
  return target;
}

}  // namespace Util
