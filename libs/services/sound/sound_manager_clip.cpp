/*
 * Drives one audio source on behalf of a pool entry. Each call fetches the source anew and leaves
 * it out when it is gone, though the pause flag still changes. Pausing and muting act on the whole
 * source, so entries that share it are affected too.
 */
#include "libs/services/sound/sound_manager_clip.h"

#include "platform/scene/resources.h"

void SoundManagerClip::LoadSoundClip() {
  platform::AudioSource* source = _audiSource.Get();
  if (source == nullptr) return;
  _audioClip =
      _audioClipPath.empty() ? nullptr : platform::Resources::Current().Load<platform::AudioClip>(_audioClipPath);
  // Also done for a null clip, so the source does not keep its former one.
  source->SetClip(_audioClip.Get());
}

void SoundManagerClip::PauseClip() {
  _isPaused = true;
  if (platform::AudioSource* source = _audiSource.Get()) source->Pause();
}

void SoundManagerClip::UnPauseClip() {
  _isPaused = false;
  if (platform::AudioSource* source = _audiSource.Get()) source->Play();
}

void SoundManagerClip::MuteClip() {
  if (platform::AudioSource* source = _audiSource.Get()) source->SetMute(true);
}

void SoundManagerClip::UnmuteClip() {
  if (platform::AudioSource* source = _audiSource.Get()) source->SetMute(false);
}

bool SoundManagerClip::IsPlayingOwnClip() const {
  const platform::AudioSource* source = _audiSource.Get();
  const platform::AudioClip* clip = _audioClip.Get();
  return source != nullptr && clip != nullptr && source->IsPlaying(*clip);
}
