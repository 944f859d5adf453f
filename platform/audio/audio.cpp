// The audio engine: the voices of every source, their advance in silent
// mode, their mixing for a sound card, and the hook at the end of the frame.
#include "platform/audio/audio.h"

#include "platform/base/log.h"
#include "platform/base/object_registry.h"
#include "platform/scene/engine.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Keeps a flat list of voices behind one mutex and moves them forward from two places: Mix
// whenever it is called, and EndFrame only while no output is held. A voice enters through Start
// with its source's id and a share of the clip's samples, and leaves when it is stopped, runs past
// its end or its source can't be found. EndFrame copies gain, pitch and loop from the sources, so
// a changed source is heard from the next frame end. The mutex is not recursive: a method holding
// it must not call another that locks it, while AdvanceVoice and Frames leave locking to their
// caller.
struct OutputOpener {
  AudioOutputOpener open;
};

// A null from the registry stays null through the cast, and an object of another type becomes null
// too, so callers need a single check.
AudioSource* FindSource(std::uint64_t id) { return dynamic_cast<AudioSource*>(ObjectRegistry::Instance().Find(id)); }
}  // namespace

void SetAudioOutputOpener(Engine& engine, AudioOutputOpener open) {
  engine.Service<OutputOpener>().open = std::move(open);
}

// The destructor body runs before the members go, so a Mix still in progress on the device thread
// finds the mutex and the voices intact.
AudioEngine::~AudioEngine() { CloseDevice(); }

AudioEngine& AudioEngine::Current() { return Engine::Current().Service<AudioEngine>(); }

bool AudioEngine::OpenDevice() {
  if (DeviceOpen()) return true;
  const auto* opener = Engine::Current().FindService<OutputOpener>();
  if (opener == nullptr || !opener->open) {
    Log::Warning("Audio: no sound card can be opened: no window system is registered (such as RegisterSdlWindow)");
    return false;
  }
  // Made outside the lock: the device may start calling Mix at once.
  auto output = opener->open(*this);
  if (!output) return false;
  std::lock_guard lock(mutex_);
  output_ = std::move(output);
  return true;
}

void AudioEngine::CloseDevice() {
  std::unique_ptr<AudioOutput> closing;
  {
    // Mix takes this same mutex, so holding it while waiting for Mix to return would deadlock; the
    // inner scope releases it first.
    std::lock_guard lock(mutex_);
    closing = std::move(output_);
  }
  // Closed outside the lock: closing waits for a Mix in progress to return.
  closing.reset();
}

bool AudioEngine::DeviceOpen() const {
  std::lock_guard lock(mutex_);
  return output_ != nullptr;
}

size_t AudioEngine::VoiceCount() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

// Samples are interleaved, so 88200 floats in two channels are 44100 frames.
size_t AudioEngine::Frames(const Voice& voice) { return voice.samples->size() / static_cast<size_t>(voice.channels); }

// A position equal to the length already counts as ended. When looping, the remainder is kept so
// that the rhythm doesn't drift: with 100 frames, 98 + 5 gives 3, and a step over several passes
// works as well. The length test keeps fmod from dividing by zero.
bool AudioEngine::AdvanceVoice(Voice& voice, double frames) {
  const auto length = static_cast<double>(Frames(voice));
  voice.position += frames;
  if (voice.position < length) return true;
  if (!voice.loop || length <= 0) return false;
  voice.position = std::fmod(voice.position, length);
  return true;
}

bool AudioEngine::Start(const AudioSource& source, const AudioClip& clip, bool main, float volumeScale) {
  std::lock_guard lock(mutex_);
  // The limit is shared by all sources, and paused voices count towards it.
  if (voices_.size() >= kMaxVoices) {
    Log::Warning("AudioSource {}: {} voices play already; {} is not played", source.Name(), kMaxVoices, clip.Name());
    return false;
  }
  Voice voice;
  voice.source = source.Id();
  voice.main = main;
  voice.samples = clip.SharedData();
  voice.channels = clip.Channels();
  voice.frequency = clip.Frequency();
  voice.volumeScale = volumeScale;
  // Gain and pitch are set here because Mix may run before the next EndFrame refreshes them.
  voice.gain = source.Gain() * volumeScale;
  voice.pitch = source.Pitch();
  voice.loop = main && source.Loop();
  voices_.push_back(std::move(voice));
  return true;
}

void AudioEngine::StopVoices(std::uint64_t source, bool mainOnly) {
  std::lock_guard lock(mutex_);
  // With mainOnly the one-shots of the source survive; without it all its voices go.
  std::erase_if(voices_, [&](const Voice& voice) { return voice.source == source && (voice.main || !mainOnly); });
}

void AudioEngine::SetPaused(std::uint64_t source, bool paused) {
  std::lock_guard lock(mutex_);
  for (Voice& voice : voices_)
    if (voice.source == source) voice.paused = paused;
}

bool AudioEngine::HasVoices(std::uint64_t source) const {
  std::lock_guard lock(mutex_);
  // Paused voices count here, unlike in IsPlaying.
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& voice) { return voice.source == source; });
}

bool AudioEngine::IsPlaying(std::uint64_t source) const {
  std::lock_guard lock(mutex_);
  return std::any_of(voices_.begin(), voices_.end(),
                     [&](const Voice& voice) { return voice.source == source && !voice.paused; });
}

bool AudioEngine::IsPlaying(std::uint64_t source, const std::vector<float>* samples) const {
  std::lock_guard lock(mutex_);
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& voice) {
    // Compares the buffer's address, not its content, so two clips with equal samples remain
    // distinct.
    return voice.source == source && voice.samples.get() == samples && !voice.paused;
  });
}

void AudioEngine::StopVoices(std::uint64_t source, const std::vector<float>* samples) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [&](const Voice& voice) { return voice.source == source && voice.samples.get() == samples; });
}

double AudioEngine::MainPosition(std::uint64_t source) const {
  std::lock_guard lock(mutex_);
  for (const Voice& voice : voices_)
    if (voice.source == source && voice.main) return voice.position / voice.frequency;
  return 0;
}

// Bounds the position to the last frame, 99 for a clip of 100, so that Mix's index stays inside
// the samples; an empty clip gives 0. The lower end is not bounded here, so seconds must not be
// negative.
void AudioEngine::SetMainPosition(std::uint64_t source, double seconds) {
  std::lock_guard lock(mutex_);
  for (Voice& voice : voices_)
    if (voice.source == source && voice.main)
      voice.position = std::min(seconds * voice.frequency, std::max(0.0, static_cast<double>(Frames(voice)) - 1));
}

void AudioEngine::EndFrame(float unscaledDelta) {
  std::lock_guard lock(mutex_);
  // Main thread: the sources are read here and only here, so the device
  // thread sees plain numbers.
  std::erase_if(voices_, [](Voice& voice) {
    const AudioSource* source = FindSource(voice.source);
    if (source == nullptr) return true;
    voice.gain = source->Gain() * voice.volumeScale;
    voice.pitch = source->Pitch();
    voice.loop = voice.main && source->Loop();
    return false;
  });
  // With an output open Mix moves the voices, and advancing them here too would count the time
  // twice.
  if (output_) return;
  std::erase_if(voices_, [unscaledDelta](Voice& voice) {
    // For example 0.02 s at 44100 Hz and pitch 1.5 moves a voice by 1323 frames.
    return !voice.paused && !AdvanceVoice(voice, static_cast<double>(unscaledDelta) * voice.frequency * voice.pitch);
  });
}

void AudioEngine::Mix(std::span<float> interleaved, int rate) {
  // Cleared before the rate is checked, so an unusable rate still yields silence and leaves the
  // voices where they are.
  std::fill(interleaved.begin(), interleaved.end(), 0.0f);
  if (rate <= 0) return;
  const size_t frames = interleaved.size() / 2;
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [&](Voice& voice) {
    if (voice.paused) return false;
    const std::vector<float>& samples = *voice.samples;
    const size_t length = Frames(voice);
    // Source frames per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz output steps by
    // 0.5.
    const double step = static_cast<double>(voice.frequency) * voice.pitch / rate;
    const auto channel = static_cast<size_t>(voice.channels - 1);  // 0 for mono: both sides read the same sample
    for (size_t i = 0; i < frames; ++i) {
      if (length == 0) return true;
      // Linear interpolation between this frame and the next (wrapping when looping).
      const auto index = static_cast<size_t>(voice.position);
      const auto fraction = static_cast<float>(voice.position - static_cast<double>(index));
      // The last frame of a voice that doesn't loop is paired with itself, which avoids reading
      // past the samples.
      const size_t next = index + 1 < length ? index + 1 : (voice.loop ? 0 : index);
      const size_t a = index * static_cast<size_t>(voice.channels), b = next * static_cast<size_t>(voice.channels);
      const float left = samples[a] + (samples[b] - samples[a]) * fraction;
      const float right = samples[a + channel] + (samples[b + channel] - samples[a + channel]) * fraction;
      interleaved[2 * i] += left * voice.gain;
      interleaved[2 * i + 1] += right * voice.gain;
      // A voice ending partway is removed, and the rest of the buffer keeps what the other voices
      // added.
      if (!AdvanceVoice(voice, step)) return true;
    }
    return false;
  });
  // Clamped only after all voices are summed: 0.7 and 0.6 add up to 1.3 and come out as 1.
  for (float& sample : interleaved) sample = std::clamp(sample, -1.0f, 1.0f);
}

}  // namespace platform
