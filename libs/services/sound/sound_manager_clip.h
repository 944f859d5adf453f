// One entry of the sound player's pool: the clip it last played and the
// source it plays through. Entries of one layer may share a source.
#pragma once

#include "platform/audio/audio.h"

#include <string>

class SoundManagerClip {
 public:
  // The resource-folder path of the clip last played; empty for a new entry.
  std::string _audioClipPath;
  // Owned by the player's scene object.
  platform::Ref<platform::AudioSource> _audiSource;
  // Set by PauseClip, cleared by UnPauseClip; a paused entry is never handed out.
  bool _isPaused = false;
  // The clip loaded for _audioClipPath (the source may hold another by now).
  platform::Ref<platform::AudioClip> _audioClip;

  // Loads the clip at _audioClipPath and makes it the source's clip (none
  // when the resource folder holds no clip there).
  void LoadSoundClip();
  void PauseClip();
  // Clears the pause and tells the source to play, which continues a paused one.
  void UnPauseClip();
  void MuteClip();
  void UnmuteClip();

  // The source exists and a voice of this entry's clip plays on it.
  bool IsPlayingOwnClip() const;
};
