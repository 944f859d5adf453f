// The audio module's init: clips (WAV files), sources, the mixer asset
// (".mixer.json") and its groups, and the end of each frame's mix in frame
// step 9. The sound card comes from the window system (RegisterSdlWindow);
// without one, the mix runs without it.
#pragma once

namespace platform {

class Engine;

void RegisterAudio(Engine& engine);

}  // namespace platform
