// The sound player: plays clips named by their resource-folder path on two
// layers, music (BGM) and effects (SFX). Each layer keeps a pool of entries
// over audio sources on the player's own scene object, routed to the layer's
// group of the mixer "AudioMixer"; the pool grows on demand and hands
// finished entries out again.
//
// Reached through SoundManagerPlayer::Instance() (a MonoSingleton: made on
// first use on a scene object that survives stage loads).
//
// Pool rules (FindFreeAudioSource):
// - the first entry, in list order, whose source is silent and that is not
//   paused is handed out, whatever it played before;
// - with none free, a new entry is appended; it shares the source of the
//   last entry of the same clip (so a busy clip asked for again overlaps on
//   one source), else gets a new source;
// - a layer holds at most kMaxEntriesPerLayer entries, so many overlapping
//   plays cannot grow it without end. At the limit a busy clip plays again
//   on its last entry that plays one-shots, and another clip takes over the
//   first entry that plays one-shots (stopping them); with every entry
//   paused or looping the sound is not played.
// Queries match an entry by its path and by the clip it loaded, so an entry
// whose shared source has moved on to another clip no longer answers for
// its old one.
#pragma once

#include "libs/services/legacy/mono_singleton.h"
#include "libs/services/sound/sound_manager_clip.h"

#include "platform/audio/audio.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum class SoundType : std::int32_t { BGM = 0, SFX = 1 };

// "BGM" or "SFX".
std::string_view ToString(SoundType layer);

class SoundManagerPlayer : public MonoSingleton<SoundManagerPlayer> {
  LIPSTICK_OBJECT(SoundManagerPlayer, MonoSingleton<SoundManagerPlayer>)

 public:
  static constexpr size_t kMaxEntriesPerLayer = 16;

  // The entries of each layer, in the order they were made.
  std::map<SoundType, std::vector<std::shared_ptr<SoundManagerClip>>> _layers;
  platform::Ref<platform::AudioMixer> masterMixer;

  // Plays the clip at `clipName` on the layer: looping as the source's clip,
  // else as a one-shot that overlaps what the source plays. The entry lets
  // the caller pause, resume, mute or unmute it; nullptr when the layer is
  // full of paused and looping sounds.
  std::shared_ptr<SoundManagerClip> PlaySound(const std::string& clipName, SoundType layer, bool isLooping);
  void StopAllSoundsOnLayer(SoundType layer);
  bool IsPlaying(const std::string& clipName, SoundType layer) const;
  // Stops that clip on the effects layer.
  void StopSFX(const std::string& clipName);
  // Stops every looping source of the effects layer.
  void StopLoopSFX();
  // Seconds; 0 when the clip was never played on the layer.
  float GetClipLength(const std::string& clipName, SoundType layer) const;
  // Sets the mixer's exposed parameter "<layer>_Volume" to the value as given.
  void SetLayerVolume(SoundType layer, float pVolume);
  // The first group of the mixer whose path contains the layer's name;
  // nullptr (sounds then play unrouted, with one warning) when there is no
  // mixer or no such group.
  platform::AudioMixerGroup* GetAudioGroup(SoundType layer);
  // The pool search of the rules above.
  std::shared_ptr<SoundManagerClip> FindFreeAudioSource(SoundType layer, const std::string& clipName);

  // Creation: one empty list per layer, and the mixer.
  void Awake() override;

 private:
  std::shared_ptr<SoundManagerClip> NewEntry(SoundType layer, platform::AudioSource* shared);
  // The layer's entries that loaded `clipName` and whose source exists.
  std::vector<SoundManagerClip*> EntriesOf(const std::string& clipName, SoundType layer) const;

  std::map<SoundType, bool> warnedUnrouted_;
};
