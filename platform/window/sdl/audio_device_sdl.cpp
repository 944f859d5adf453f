// The sound card through SDL2's audio subsystem.
//
// Opens the default output as 48 kHz stereo 32-bit float (SDL converts if the
// hardware wants another format) and pulls mixed frames from the audio
// engine on SDL's audio thread. With SDL_AUDIODRIVER=dummy or disk the thread
// runs in real time with no sound. Capture, device selection and hot-plug
// events are not supported.
#include "platform/window/sdl/sdl_audio.h"

#include "platform/base/log.h"

#include <SDL.h>

#include <span>

namespace platform {

namespace {

constexpr int kRate = 48000;
constexpr Uint16 kBufferFrames = 1024;

class SdlAudioOutput final : public AudioOutput {
 public:
  explicit SdlAudioOutput(AudioEngine& engine) : engine_(engine) {}
  ~SdlAudioOutput() override {
    if (device_ == 0) return;
    // Waits for a callback in progress, so the engine is not used after this.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  bool Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log::Warning("audio: no sound: {}", SDL_GetError());
      return false;
    }
    // No changes allowed: SDL converts to this format for the hardware.
    SDL_AudioSpec wanted{};
    wanted.freq = kRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = kBufferFrames;
    wanted.callback = Pull;
    wanted.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device_ == 0) {
      Log::Warning("audio: cannot open the sound card: {}", SDL_GetError());
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    Log::Info("audio: driver {} at {} Hz", SDL_GetCurrentAudioDriver(), kRate);
    return true;
  }

  int SampleRate() const override { return kRate; }

 private:
  static void Pull(void* userdata, Uint8* stream, int length) {
    auto* output = static_cast<SdlAudioOutput*>(userdata);
    // The buffer holds the format asked for: 32-bit floats.
    std::span<float> frames(reinterpret_cast<float*>(stream), static_cast<size_t>(length) / sizeof(float));
    output->engine_.Mix(frames, kRate);
  }

  AudioEngine& engine_;
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenSdlAudioOutput(AudioEngine& engine) {
  auto output = std::make_unique<SdlAudioOutput>(engine);
  if (!output->Open()) return nullptr;
  return output;
}

}  // namespace platform
