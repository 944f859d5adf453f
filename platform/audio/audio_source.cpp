// The audio source component: its settings, and its voices in the audio engine.
#include "platform/audio/audio.h"

#include "platform/base/log.h"

#include <algorithm>

namespace platform {

// Holds the settings of a source and passes its playback commands to the current engine, which
// finds the voices by the source's Id. The source keeps no voice itself, just a paused flag that
// lets Play choose between continuing and starting over. Enabling may start the clip and disabling
// stops everything.
LIPSTICK_REGISTER(AudioSource, "AudioSource", [](auto& t) {
  t.Op("Play", &AudioSource::Play);
  t.Op("Pause", &AudioSource::Pause);
  t.Op("UnPause", &AudioSource::UnPause);
  t.Op("Stop", &AudioSource::Stop);
});

void AudioSource::SetClip(AudioClip* clip) {
  // Setting the same clip again leaves its playback undisturbed.
  if (clip_ == clip) return;
  clip_ = clip;
  AudioEngine::Current().StopVoices(Id(), /*mainOnly=*/true);
}

void AudioSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }
void AudioSource::SetPitch(float pitch) { pitch_ = std::clamp(pitch, 0.0f, 3.0f); }

bool AudioSource::CanPlay(const char* operation) const {
  if (IsActiveAndEnabled()) return true;
  Log::Warning("AudioSource {}: {} on a disabled or inactive source does nothing", Name(), operation);
  return false;
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  AudioEngine& engine = AudioEngine::Current();
  // The flag alone is not enough: Pause sets it even when nothing plays, and then Play has to
  // start the clip. Continuing releases paused one-shots too, as UnPause covers the whole source.
  if (paused_ && engine.HasVoices(Id())) {
    UnPause();
    return;
  }
  paused_ = false;
  // Ends the previous run of the clip, so that a repeated Play restarts it instead of layering a
  // second copy. One-shots are left alone.
  engine.StopVoices(Id(), /*mainOnly=*/true);
  if (AudioClip* clip = clip_.Get()) engine.Start(*this, *clip, /*main=*/true, 1.0f);
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
  if (!CanPlay("PlayOneShot")) return;
  if (!IsAlive(clip)) {
    Log::Warning("AudioSource {}: PlayOneShot was given no clip", Name());
    return;
  }
  // A negative scale becomes 0; there is no upper limit, so a scale of 2 is passed on as 2.
  AudioEngine::Current().Start(*this, *clip, /*main=*/false, std::max(0.0f, volumeScale));
}

void AudioSource::Pause() {
  paused_ = true;
  AudioEngine::Current().SetPaused(Id(), true);
}

void AudioSource::UnPause() {
  paused_ = false;
  AudioEngine::Current().SetPaused(Id(), false);
}

void AudioSource::Stop() {
  paused_ = false;
  AudioEngine::Current().StopVoices(Id(), /*mainOnly=*/false);
}

bool AudioSource::IsPlaying() const { return AudioEngine::Current().IsPlaying(Id()); }

// Voices are matched by the address of their sample data, so clips that share samples would count
// as the same clip.
bool AudioSource::IsPlaying(const AudioClip& clip) const {
  return AudioEngine::Current().IsPlaying(Id(), clip.SharedData().get());
}

void AudioSource::Stop(const AudioClip& clip) { AudioEngine::Current().StopVoices(Id(), clip.SharedData().get()); }

float AudioSource::GetTime() const { return static_cast<float>(AudioEngine::Current().MainPosition(Id())); }

void AudioSource::SetTime(float seconds) { AudioEngine::Current().SetMainPosition(Id(), std::max(0.0f, seconds)); }

// A source at volume 0.5 in a group at -20 dB (gain 0.1) gives 0.05. Without a group the volume
// stands alone.
float AudioSource::Gain() const {
  if (mute_) return 0;
  const AudioMixerGroup* group = output_.Get();
  return volume_ * (group != nullptr ? group->Gain() : 1.0f);
}

void AudioSource::Transfer(FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("clip", clip_);
  t.Field("loop", loop_);
  t.Field("mute", mute_);
  t.Field("volume", volume_, 0, 1);
  t.Field("pitch", pitch_);
  t.Field("playOnAwake", playOnAwake_);
  // Reading writes the members directly, past the setters. Pitch names no range above, so this is
  // where a stored pitch of 5 becomes 3.
  if (t.Reading()) {
    SetVolume(volume_);
    SetPitch(pitch_);
  }
}

// Runs at each enabling, not just the first.
void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

// Stop also clears the paused flag, so a source paused before it was disabled starts its clip from
// the beginning when enabled again.
void AudioSource::OnDisable() { Stop(); }

}  // namespace platform
