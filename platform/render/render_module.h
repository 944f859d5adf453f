// The render module's init: textures (".png"), sprites (the whole texture
// of the same path), materials (".material.json"), meshes, renderers,
// cameras and render targets, the copies of textures, sprites and materials
// for InstantiateAsset, and the drawing of each frame in frame step 8. The
// graphics device comes from a backend (RegisterGlDevice); without one,
// nothing is drawn.
#pragma once

namespace platform {

class Engine;

void RegisterRender(Engine& engine);

}  // namespace platform
