// Audio: clips, mixers with groups and exposed volume parameters, sources,
// and the engine that mixes every playing voice.
//
// Clips come from WAV files in the resource folder (".wav"), mixers from
// ".mixer.json" files. An AudioSource plays its clip (one voice, which can
// loop) and any number of one-shots (voices of their own that overlap).
//
// Two modes. Without a sound card open (tests, headless runs) the engine is
// silent and the voices advance at the end of every frame by the frame's
// unscaled delta, so that playing state and positions are deterministic.
// Once OpenDevice() succeeds, the device's thread pulls mixed frames and
// advances the voices in real time. Either way voice state lives behind one
// lock shared by the main thread and the device thread; the device thread
// never touches engine objects, only the samples the voices hold.
#pragma once

#include "platform/base/object.h"
#include "platform/scene/scene.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class Engine;

// Decoded samples: interleaved floats in [-1, 1], one or two channels.
class AudioClip final : public Object {
  LIPSTICK_OBJECT(AudioClip, Object)

 public:
  AudioClip() = default;
  AudioClip(std::vector<float> interleaved, int channels, int frequency);

  int Channels() const { return channels_; }
  // Sample frames per second.
  int Frequency() const { return frequency_; }
  // Sample frames (one sample per channel each).
  int Samples() const;
  // Seconds.
  float Length() const;
  std::span<const float> Data() const { return *samples_; }
  // For voices, which keep the samples while they play even if the clip goes.
  std::shared_ptr<const std::vector<float>> SharedData() const { return samples_; }

  size_t MemorySize() const override;

  static constexpr int kMinFrequency = 8000;
  static constexpr int kMaxFrequency = 192000;
  static constexpr int kMaxSeconds = 600;

 private:
  std::shared_ptr<const std::vector<float>> samples_ = std::make_shared<std::vector<float>>();
  int channels_ = 1;
  int frequency_ = 44100;
};

// Decodes a RIFF WAVE file: PCM 8, 16 or 24 bits or float 32 bits, mono or
// stereo, 8 to 192 kHz, at most kMaxSeconds long. Anything else, or a
// malformed file, gives nullptr and an error that names `where`.
std::shared_ptr<AudioClip> DecodeWav(std::span<const std::uint8_t> bytes, std::string_view where);
// Reads and decodes a WAV file; nullptr (after logging) when it cannot.
std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file);

class AudioMixer;

// A group of a mixer: a node of its tree with a volume in decibels. Groups
// belong to their mixer and go with it.
class AudioMixerGroup final : public Object {
  LIPSTICK_OBJECT(AudioMixerGroup, Object)

 public:
  // The names from the top of the tree, joined with '/': "Master/SFX".
  const std::string& Path() const { return path_; }
  AudioMixer* Mixer() const { return mixer_.Get(); }
  AudioMixerGroup* Parent() const { return parent_.Get(); }

  float VolumeDecibels() const { return volumeDb_; }
  void SetVolumeDecibels(float decibels) { volumeDb_ = decibels; }
  // Linear gain of this group and its parents; −80 dB or less is silence.
  float Gain() const;

 private:
  friend class AudioMixer;
  std::string path_;
  Ref<AudioMixer> mixer_;
  Ref<AudioMixerGroup> parent_;
  float volumeDb_ = 0;
};

// A mixer asset. Its file:
//   {"master": {"name": "Master", "volume": 0,
//               "children": [{"name": "BGM"}, {"name": "SFX", "volume": -6}]},
//    "exposed": {"BGM_Volume": "Master/BGM", "SFX_Volume": "Master/SFX"}}
// Each exposed parameter is the volume (decibels) of the group it names.
class AudioMixer final : public Object {
  LIPSTICK_OBJECT(AudioMixer, Object)

 public:
  // The mixer described by the JSON text, or nullptr with an error naming `where`.
  static std::shared_ptr<AudioMixer> Parse(std::string_view json, std::string_view where);

  // Groups whose path contains `subPath`, in tree order (depth first).
  std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;
  // Every group, in tree order; the first is the top of the tree.
  std::vector<AudioMixerGroup*> Groups() const;

  // Sets an exposed parameter to the value as given; false (with a warning)
  // when the mixer exposes no parameter of that name.
  bool SetFloat(std::string_view name, float value);
  // False, leaving `value` alone, when there is no such parameter.
  bool GetFloat(std::string_view name, float& value) const;

 private:
  AudioMixerGroup* FindParameterGroup(std::string_view name) const;

  // The mixer owns its groups; references to them lapse with it.
  std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
  std::vector<std::pair<std::string, AudioMixerGroup*>> exposed_;
};

// Plays clips on a scene object. Stops when disabled or destroyed.
class AudioSource final : public Behaviour {
  LIPSTICK_OBJECT(AudioSource, Behaviour)

 public:
  AudioClip* Clip() const { return clip_.Get(); }
  // A different clip stops the clip that plays; one-shots go on.
  void SetClip(AudioClip* clip);
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool Mute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }
  float Volume() const { return volume_; }
  // Clamped to [0, 1].
  void SetVolume(float volume);
  float Pitch() const { return pitch_; }
  // Playback speed, clamped to [0, 3].
  void SetPitch(float pitch);
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
  AudioMixerGroup* OutputAudioMixerGroup() const { return output_.Get(); }
  void SetOutputAudioMixerGroup(AudioMixerGroup* group) { output_ = group; }

  // Plays the clip from the start; on a paused source, continues instead.
  void Play();
  // Plays a clip once on a voice of its own, beside whatever plays already.
  void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
  void Pause();
  void UnPause();
  void Stop();
  // The clip or a one-shot is playing (and not paused).
  bool IsPlaying() const;
  // A voice of this clip plays here (and is not paused), as the source's
  // clip or as a one-shot.
  bool IsPlaying(const AudioClip& clip) const;
  // Stops the voices of this clip only; other clips of the source go on.
  void Stop(const AudioClip& clip);
  // Position of the clip's playback in seconds; 0 when it does not play.
  float GetTime() const;
  void SetTime(float seconds);

  // The linear gain of this source's voices: volume, mute and output group.
  float Gain() const;

  void Transfer(FieldTransfer& t) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool CanPlay(const char* operation) const;

  Ref<AudioClip> clip_;
  Ref<AudioMixerGroup> output_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = true;
  bool paused_ = false;
};

// Where mixed frames go when a sound card is open.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual int SampleRate() const = 0;
};

class AudioEngine;

// Opens the default sound card, which pulls frames from `engine` on its own
// thread until the result is destroyed; nullptr, logged, when there is none.
using AudioOutputOpener = std::function<std::unique_ptr<AudioOutput>(AudioEngine& engine)>;
// Installed by the window system's init; without it no sound card opens and
// the mix runs without one.
void SetAudioOutputOpener(Engine& engine, AudioOutputOpener open);

// The voices of one engine and their mixing (an engine service).
class AudioEngine {
 public:
  AudioEngine() = default;
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  static AudioEngine& Current();

  // Opens the sound card; false, logged, when there is none. From then
  // on the device thread advances the voices.
  bool OpenDevice();
  void CloseDevice();
  bool DeviceOpen() const;

  // Adds `frames` stereo frames of every playing voice at `rate` frames per
  // second into `interleaved` (cleared first), advancing the voices.
  void Mix(std::span<float> interleaved, int rate);
  // The end of a frame: voices take their sources' volume, loop flag and
  // pitch; without a device they advance by `unscaledDelta` seconds.
  void EndFrame(float unscaledDelta);

  size_t VoiceCount() const;
  static constexpr size_t kMaxVoices = 128;

 private:
  friend class AudioSource;
  struct Voice {
    std::uint64_t source = 0;
    bool main = false;  // the source's clip (else a one-shot)
    std::shared_ptr<const std::vector<float>> samples;
    int channels = 1;
    int frequency = 44100;
    double position = 0;  // in sample frames
    float gain = 1;
    float volumeScale = 1;
    float pitch = 1;
    bool loop = false;
    bool paused = false;
  };

  bool Start(const AudioSource& source, const AudioClip& clip, bool main, float volumeScale);
  void StopVoices(std::uint64_t source, bool mainOnly);
  void SetPaused(std::uint64_t source, bool paused);
  bool HasVoices(std::uint64_t source) const;
  bool IsPlaying(std::uint64_t source) const;
  // Voices of the source that play these samples (a clip's data).
  bool IsPlaying(std::uint64_t source, const std::vector<float>* samples) const;
  void StopVoices(std::uint64_t source, const std::vector<float>* samples);
  double MainPosition(std::uint64_t source) const;
  void SetMainPosition(std::uint64_t source, double seconds);
  // Advances one voice; false once a voice that does not loop has ended.
  static bool AdvanceVoice(Voice& voice, double frames);
  static size_t Frames(const Voice& voice);

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::unique_ptr<AudioOutput> output_;
};

}  // namespace platform
