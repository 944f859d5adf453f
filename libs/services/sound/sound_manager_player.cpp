/*
 * Plays a sound by choosing a pool entry, loading the clip into it and starting its source.
 * PlaySound relies on FindFreeAudioSource, which reuses an entry or has NewEntry append one;
 * queries by clip name go through EntriesOf, while the layer-wide stops walk the pool themselves.
 * An entry a caller still holds can be handed out again, and then describes a different sound.
 */
#include "libs/services/sound/sound_manager_player.h"

#include "platform/base/log.h"
#include "platform/scene/resources.h"

#include <fmt/format.h>

#include <algorithm>

LIPSTICK_REGISTER(SoundManagerPlayer, "SoundManagerPlayer");

using platform::AudioMixerGroup;
using platform::AudioSource;

namespace {
constexpr const char* kMixerPath = "AudioMixer";
}

std::string_view ToString(SoundType layer) { return layer == SoundType::BGM ? "BGM" : "SFX"; }

void SoundManagerPlayer::Awake() {
  _layers.clear();
  for (SoundType layer : {SoundType::BGM, SoundType::SFX}) _layers[layer];
  if (!masterMixer) masterMixer = platform::Resources::Current().Load<platform::AudioMixer>(kMixerPath);
}

AudioMixerGroup* SoundManagerPlayer::GetAudioGroup(SoundType layer) {
  // A mixer added to the resources after the player was made is taken up here.
  if (!masterMixer) masterMixer = platform::Resources::Current().Load<platform::AudioMixer>(kMixerPath);
  const std::string_view subPath = layer == SoundType::BGM ? "BGM" : "SFX";
  AudioMixerGroup* group = nullptr;
  if (platform::AudioMixer* mixer = masterMixer.Get()) {
    const auto groups = mixer->FindMatchingGroups(subPath);
    if (!groups.empty()) group = groups.front();
  }
  if (group == nullptr) {
    // A flag new to the map starts as false and exchange returns the old value, so the first
    // failure on a layer logs and later ones stay quiet.
    if (!std::exchange(warnedUnrouted_[layer], true))
      platform::Log::Warning("SoundManagerPlayer: {} sounds play unrouted: {}", ToString(layer),
                             masterMixer ? fmt::format("the mixer has no group \"{}\"", subPath)
                                         : fmt::format("there is no mixer \"{}\"", kMixerPath));
    return nullptr;
  }
  platform::Log::Info("SetAudioGroup to: {}", group->Name());
  return group;
}

// Adds a source component to the player's object unless one is shared. The mixer group is looked
// up for a shared source as well, so a mixer found since the source was made takes effect on it.
std::shared_ptr<SoundManagerClip> SoundManagerPlayer::NewEntry(SoundType layer, AudioSource* shared) {
  AudioSource* source = shared != nullptr ? shared : GetSceneObject()->AddComponent<AudioSource>();
  if (source == nullptr) return nullptr;
  source->SetOutputAudioMixerGroup(GetAudioGroup(layer));
  source->SetPlayOnAwake(false);
  auto entry = std::make_shared<SoundManagerClip>();
  entry->_audiSource = source;
  entry->_audioClipPath.clear();
  _layers[layer].push_back(entry);
  return entry;
}

std::shared_ptr<SoundManagerClip> SoundManagerPlayer::FindFreeAudioSource(SoundType layer,
                                                                          const std::string& clipName) {
  auto& entries = _layers[layer];
  AudioSource* shared = nullptr;
  for (const auto& entry : entries) {
    AudioSource* source = entry->_audiSource.Get();
    if (source == nullptr) continue;  // never the case for sources of the player's own object
    // Overwritten on each match, so a search that ends without a free entry leaves the last match
    // here.
    if (entry->_audioClipPath == clipName) shared = source;
    if (!source->IsPlaying() && !entry->_isPaused) return entry;
  }
  // With 15 busy entries a sixteenth is made; with 16 the search goes on below.
  if (entries.size() < kMaxEntriesPerLayer) return NewEntry(layer, shared);

  // The layer is full: a one-shot entry of the same clip plays it again,
  // else the first one-shot entry gives way.
  auto playsOneShots = [](const std::shared_ptr<SoundManagerClip>& entry) {
    // The loop flag is read from the source, not the entry, so an entry that shares a looping
    // source is passed over too.
    const AudioSource* source = entry->_audiSource.Get();
    return source != nullptr && !source->Loop() && !entry->_isPaused;
  };
  // Searched from the back to find the newest entry of the clip. Its source is not stopped, so the
  // new sound overlaps the old.
  const auto same = std::find_if(entries.rbegin(), entries.rend(), [&](const auto& entry) {
    return entry->_audioClipPath == clipName && playsOneShots(entry);
  });
  if (same != entries.rend()) return *same;
  // Stopping this source silences the other entries that share it as well.
  const auto other = std::find_if(entries.begin(), entries.end(), playsOneShots);
  if (other == entries.end()) return nullptr;
  (*other)->_audiSource->Stop();
  return *other;
}

std::shared_ptr<SoundManagerClip> SoundManagerPlayer::PlaySound(const std::string& clipName, SoundType layer,
                                                                bool isLooping) {
  auto entry = FindFreeAudioSource(layer, clipName);
  if (!entry) {
    platform::Log::Warning("SoundManagerPlayer: every {} sound is paused or looping; {} is not played", ToString(layer),
                           clipName);
    return nullptr;
  }
  // The path has to be set before LoadSoundClip, which reads it.
  entry->_audioClipPath = clipName;
  entry->LoadSoundClip();
  AudioSource* source = entry->_audiSource.Get();
  if (source == nullptr) return entry;
  // Set on each play, because a reused source still has the loop flag of its previous sound.
  source->SetLoop(isLooping);
  // If nothing was loaded, the source has no clip and the one-shot is skipped, yet the caller
  // still receives the entry.
  if (isLooping) {
    source->Play();
  } else if (platform::AudioClip* clip = source->Clip()) {
    source->PlayOneShot(clip);
  }
  return entry;
}

// The pointers are borrowed from the pool and must not be kept beyond the call that asked for
// them. The const lookup uses find because indexing the map would insert a layer.
std::vector<SoundManagerClip*> SoundManagerPlayer::EntriesOf(const std::string& clipName, SoundType layer) const {
  std::vector<SoundManagerClip*> out;
  const auto found = _layers.find(layer);
  if (found == _layers.end()) return out;
  for (const auto& entry : found->second)
    if (entry->_audiSource && entry->_audioClip && entry->_audioClipPath == clipName) out.push_back(entry.get());
  return out;
}

bool SoundManagerPlayer::IsPlaying(const std::string& clipName, SoundType layer) const {
  const auto entries = EntriesOf(clipName, layer);
  return std::any_of(entries.begin(), entries.end(), [](const SoundManagerClip* e) { return e->IsPlayingOwnClip(); });
}

// Stops by clip instead of stopping the source, so another clip on a shared source plays on.
void SoundManagerPlayer::StopSFX(const std::string& clipName) {
  for (SoundManagerClip* entry : EntriesOf(clipName, SoundType::SFX))
    if (entry->IsPlayingOwnClip()) entry->_audiSource->Stop(*entry->_audioClip);
}

void SoundManagerPlayer::StopLoopSFX() {
  for (const auto& entry : _layers[SoundType::SFX])
    if (AudioSource* source = entry->_audiSource.Get(); source != nullptr && source->Loop()) source->Stop();
}

// The pause flags are left as they are, so a paused entry stays reserved until UnPauseClip.
void SoundManagerPlayer::StopAllSoundsOnLayer(SoundType layer) {
  for (const auto& entry : _layers[layer])
    if (AudioSource* source = entry->_audiSource.Get()) source->Stop();
}

float SoundManagerPlayer::GetClipLength(const std::string& clipName, SoundType layer) const {
  float length = 0;
  // Matching entries have the same path, so whichever comes last gives the length.
  for (const SoundManagerClip* entry : EntriesOf(clipName, layer)) length = entry->_audioClip->Length();
  return length;
}

void SoundManagerPlayer::SetLayerVolume(SoundType layer, float pVolume) {
  if (platform::AudioMixer* mixer = masterMixer.Get()) {
    mixer->SetFloat(fmt::format("{}_Volume", ToString(layer)), pVolume);
  } else {
    platform::Log::Warning("SoundManagerPlayer: no mixer to set {}_Volume on", ToString(layer));
  }
}
