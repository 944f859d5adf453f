// The sound card through SDL2's audio subsystem.
#pragma once

#include "platform/audio/audio.h"

#include <memory>

namespace platform {

// The default output, pulling frames from the engine; nullptr, logged, when
// it cannot be opened.
std::unique_ptr<AudioOutput> OpenSdlAudioOutput(AudioEngine& engine);

}  // namespace platform
