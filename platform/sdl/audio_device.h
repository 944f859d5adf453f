// The sound card through SDL's audio subsystem (no SDL types here).
#pragma once

#include "platform/audio.h"

#include <memory>

namespace platform {

// Opens the default output device (stereo float) and pulls frames from
// `engine` on SDL's audio thread until the result is destroyed; nullptr,
// logged, when SDL has no audio device.
std::unique_ptr<AudioOutput> OpenSdlAudioOutput(AudioEngine& engine);

}  // namespace platform
