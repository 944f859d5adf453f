// Copies between render targets and textures.
#pragma once

namespace platform {
class RenderTarget;
class Texture2D;
}  // namespace platform

namespace Util {

// A new ARGB texture of the target's size holding its pixels (wrap: clamp).
// The target becomes the active one and stays so. nullptr for no target.
platform::Texture2D* RenderTargetToTexture(platform::RenderTarget* renderTexture);
// A new render target of half the texture's size (rounded down), without
// depth, holding a scaled copy of it. It becomes the active one and stays
// so. nullptr for no texture.
platform::RenderTarget* TextureToRenderTarget(const platform::Texture2D* texture2D);

}  // namespace Util
