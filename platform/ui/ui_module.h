// The UI module's init: canvases, rect transforms, graphics, images, texts,
// canvas groups and buttons; the UI's screen overlay (the first overlay, so
// that later layers draw over it) and its pointer picker (asked before the
// world's).
#pragma once

namespace platform {

class Engine;

void RegisterUi(Engine& engine);

}  // namespace platform
