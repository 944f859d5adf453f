// Audio: WAV decoding and its refusals, sources with one-shots, pause and
// loop stepped by the frame, mixers with groups and exposed parameters, and
// the mixed output.
#include "support/engine_fixture.h"
#include "support/wav_file.h"

#include "platform/audio/audio.h"
#include "platform/scene/clone.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/storage/storage.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace platform;

namespace {

using testing_support::Pcm16;
using testing_support::Wav;

// Gives each test a running engine and an audio source on a scene object, with helpers for clips
// and a mixer file. Frames steps time at 60 to the second, while a direct call to Mix moves the
// voices on by itself.
class AudioTest : public testing_support::EngineTest {
 protected:
  AudioTest() {
    Engine();
    source = SceneObject::Create("speaker")->AddComponent<AudioSource>();
  }

  // A clip of `seconds` at 8 kHz, every sample `level`.
  static AudioClip* Tone(float seconds, float level = 0.5f, int channels = 1) {
    // Samples are interleaved, so half a second in stereo is 4000 frames but 8000 values.
    const auto frames = static_cast<size_t>(seconds * 8000.0f);
    return New<AudioClip>(std::vector<float>(frames * static_cast<size_t>(channels), level), channels, 8000);
  }

  void WriteMixer() {
    WriteResource("AudioMixer.mixer.json", R"({
      "master": {"name": "Master", "children": [
        {"name": "BGM", "volume": -3},
        {"name": "SFX", "children": [{"name": "UI"}]}]},
      "exposed": {"BGM_Volume": "Master/BGM", "SFX_Volume": "Master/SFX"}})");
  }

  AudioSource* source = nullptr;
};

TEST_F(AudioTest, LoadsA16BitMonoWavFromTheResourceFolder) {
  std::vector<std::int16_t> samples(4000, 0);  // half a second at 8 kHz
  // 16-bit samples are divided by 32768, so 16384 gives 0.5 and -32768 gives exactly -1.
  samples[1] = 16384;
  samples[2] = -32768;
  Files::WriteBytes(Assets() / "resources" / "sfx" / "tap.wav", Wav(1, 1, 8000, 16, Pcm16(samples)));

  AudioClip* clip = Resources::Current().Load<AudioClip>("sfx/tap");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Name(), "tap");
  EXPECT_EQ(clip->Channels(), 1);
  EXPECT_EQ(clip->Frequency(), 8000);
  EXPECT_EQ(clip->Samples(), 4000);
  EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
  EXPECT_FLOAT_EQ(clip->Data()[1], 0.5f);
  EXPECT_FLOAT_EQ(clip->Data()[2], -1.0f);
}

TEST(WavDecoding, ReadsEachSampleFormat) {
  struct Case {
    std::uint16_t format;
    std::uint16_t bits;
    std::vector<std::uint8_t> data;  // one stereo frame
    float left, right;
  };
  float quarter = 0.25f, minusHalf = -0.5f;
  std::vector<std::uint8_t> floats(8);
  std::memcpy(floats.data(), &quarter, 4);
  std::memcpy(floats.data() + 4, &minusHalf, 4);
  // 8-bit samples are unsigned around 128, so 192 gives (192 - 128) / 128 = 0.5 and 64 gives -0.5.
  // 24-bit samples are signed with the lowest byte first: 00 00 40 is 0x400000, which over
  // 0x800000 is 0.5, and 00 00 C0 is the same amount below zero. Format 3 is IEEE float and passes
  // through unscaled.
  const Case cases[] = {
      {1, 8, {192, 64}, 0.5f, -0.5f},
      {1, 24, {0x00, 0x00, 0x40, 0x00, 0x00, 0xC0}, 0.5f, -0.5f},
      {3, 32, floats, 0.25f, -0.5f},
  };
  for (const Case& c : cases) {
    auto clip = DecodeWav(Wav(c.format, 2, 48000, c.bits, c.data), "case");
    ASSERT_NE(clip, nullptr) << c.bits << " bits";
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Samples(), 1);
    EXPECT_FLOAT_EQ(clip->Data()[0], c.left) << c.bits << " bits";
    EXPECT_FLOAT_EQ(clip->Data()[1], c.right) << c.bits << " bits";
  }
}

TEST(WavDecoding, RefusesMalformedAndUnsupportedFiles) {
  // The cases below patch this file by byte offset, which relies on Wav writing the plain 44-byte
  // header: format tag at 20, channels at 22, rate at 24, block size at 32, bits at 34 and the
  // data chunk at 36.
  const auto good = Wav(1, 1, 8000, 16, Pcm16({1, 2, 3, 4}));
  auto withByte = [&good](size_t at, std::uint8_t value) {
    auto copy = good;
    copy[at] = value;
    return copy;
  };
  auto truncated = good;
  truncated.resize(good.size() - 3);
  // Joins the 12-byte RIFF header straight to the data chunk at 36, leaving out the format chunk
  // in between.
  std::vector<std::uint8_t> dataFirst(good.begin(), good.begin() + 12);
  dataFirst.insert(dataFirst.end(), good.begin() + 36, good.end());
  // At one byte a sample, 8000 * kMaxSeconds bytes last exactly the limit, so two more go past it.
  // The value 128 is 8-bit silence.
  std::vector<std::uint8_t> tooLong(8000u * AudioClip::kMaxSeconds + 2, 128);  // 8-bit mono past the limit

  // Clearing byte 25 drops the high byte of the rate: 8000 is 0x1F40, which leaves 0x40, or 64 Hz.
  const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
      {"not RIFF", withByte(0, 'X')},
      {"not WAVE", withByte(8, 'X')},
      {"too short", {good.begin(), good.begin() + 10}},
      {"data past the end", truncated},
      {"three channels", withByte(22, 3)},
      {"twelve bits", withByte(34, 12)},
      {"compressed", withByte(20, 2)},
      {"block size", withByte(32, 7)},
      {"rate too low", withByte(25, 0)},
      {"data before format", dataFirst},
      {"longer than allowed", Wav(1, 1, 8000, 8, tooLong)},
  };
  for (const auto& [name, bytes] : cases) {
    // A new capture for each case keeps an earlier error from satisfying this one's check.
    LogCapture log;
    Log::SetConsoleEnabled(false);
    EXPECT_EQ(DecodeWav(bytes, name), nullptr) << name;
    Log::SetConsoleEnabled(true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, name)) << name;
  }
}

// Half a second is 30 frames. The first shot runs over frames 0 to 30 and the second over 15 to
// 45, so after 30 frames one voice is left, after 44 it still sounds, and after 45 the source is
// silent.
TEST_F(AudioTest, OneShotsOverlapOnOneSourceAndCountAsPlaying) {
  AudioClip* clip = Tone(0.5f);
  EXPECT_FALSE(source->IsPlaying());
  source->PlayOneShot(clip);
  EXPECT_TRUE(source->IsPlaying());
  Frames(15);
  source->PlayOneShot(clip, 0.5f);
  EXPECT_EQ(AudioEngine::Current().VoiceCount(), 2u);
  Frames(15);  // the first has ended
  EXPECT_EQ(AudioEngine::Current().VoiceCount(), 1u);
  EXPECT_TRUE(source->IsPlaying());
  Frames(14);
  EXPECT_TRUE(source->IsPlaying());
  Frames(1);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(AudioEngine::Current().VoiceCount(), 0u);
}

TEST_F(AudioTest, ClipQueriesAndStopsSeeOnlyThatClipsVoices) {
  AudioClip* music = Tone(1.0f, 0.25f);
  AudioClip* tap = Tone(1.0f, 0.5f);
  source->SetClip(music);
  source->Play();
  source->PlayOneShot(tap);
  EXPECT_TRUE(source->IsPlaying(*music));
  EXPECT_TRUE(source->IsPlaying(*tap));
  // This clip has the same length and level as tap, so a false here shows that clips are told
  // apart by identity, not by content.
  EXPECT_FALSE(source->IsPlaying(*Tone(1.0f)));

  source->Stop(*tap);
  EXPECT_FALSE(source->IsPlaying(*tap));
  EXPECT_TRUE(source->IsPlaying(*music));
  // Two floats are one stereo frame. Had the tap voice survived, the sum would be 0.25 + 0.5 =
  // 0.75.
  std::vector<float> out(2);
  AudioEngine::Current().Mix(out, 8000);
  EXPECT_FLOAT_EQ(out[0], 0.25f);
  source->Pause();
  EXPECT_FALSE(source->IsPlaying(*music));
}

TEST_F(AudioTest, AClipCopyHasSamplesOfItsOwn) {
  AudioClip* clip = Tone(0.5f, 0.25f, 2);
  auto* copy = dynamic_cast<AudioClip*>(InstantiateAsset(static_cast<Object*>(clip)));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Channels(), 2);
  EXPECT_EQ(copy->Samples(), clip->Samples());
  EXPECT_EQ(copy->Data()[0], 0.25f);
  source->PlayOneShot(clip);
  EXPECT_FALSE(source->IsPlaying(*copy));
}

TEST_F(AudioTest, PauseHoldsThePositionAndPlayContinues) {
  source->SetClip(Tone(1.0f));
  source->Play();
  Frames(30);
  EXPECT_NEAR(source->GetTime(), 0.5f, 1e-3f);
  source->Pause();
  EXPECT_FALSE(source->IsPlaying());
  Frames(30);
  EXPECT_NEAR(source->GetTime(), 0.5f, 1e-3f);
  source->Play();  // continues from where it was paused
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->GetTime(), 0.5f, 1e-3f);
  source->Pause();
  // UnPause resumes the clip at 0.5 s, so the remaining half second runs out in 30 frames.
  source->UnPause();
  Frames(30);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, LoopingClipWrapsAndStopEndsEverything) {
  source->SetClip(Tone(1.0f));
  source->SetLoop(true);
  source->Play();
  source->PlayOneShot(Tone(5.0f));
  // 90 frames are 1.5 s, which wraps to 0.5 s in a clip of one second. The one-shot is still
  // sounding then, so Stop has two voices to end.
  Frames(90);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_NEAR(source->GetTime(), 0.5f, 1e-3f);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->GetTime(), 0.0f);
  EXPECT_EQ(AudioEngine::Current().VoiceCount(), 0u);
}

// Play is not called: the source starts by itself once its object becomes active with a clip set,
// which relies on play-on-awake being on by default.
TEST_F(AudioTest, PlayOnAwakePlaysWhenTheSourceIsEnabled) {
  source->GetSceneObject()->SetActive(false);
  source->SetClip(Tone(1.0f));
  EXPECT_FALSE(source->IsPlaying());
  source->GetSceneObject()->SetActive(true);
  EXPECT_TRUE(source->IsPlaying());
  source->SetEnabled(false);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, DestroyedSourceLeavesNoVoices) {
  source->PlayOneShot(Tone(1.0f));
  Object::Destroy(source->GetSceneObject());
  // The clip would have 59 frames left after this one, so a count of zero means the voice went
  // with its source.
  Frames(1);
  EXPECT_EQ(AudioEngine::Current().VoiceCount(), 0u);
}

TEST_F(AudioTest, MixerParameterIsSetAndReadInDecibels) {
  WriteMixer();
  AudioMixer* mixer = Resources::Current().Load<AudioMixer>("AudioMixer");
  ASSERT_NE(mixer, nullptr);
  float value = 1;
  ASSERT_TRUE(mixer->GetFloat("BGM_Volume", value));
  EXPECT_EQ(value, -3.0f);
  EXPECT_TRUE(mixer->SetFloat("BGM_Volume", -12.5f));
  ASSERT_TRUE(mixer->GetFloat("BGM_Volume", value));
  EXPECT_EQ(value, -12.5f);
  EXPECT_TRUE(mixer->SetFloat("SFX_Volume", 0.75f));  // kept as given, not converted
  ASSERT_TRUE(mixer->GetFloat("SFX_Volume", value));
  EXPECT_EQ(value, 0.75f);

  Log::SetConsoleEnabled(false);
  EXPECT_FALSE(mixer->SetFloat("Music", 0));
  Log::SetConsoleEnabled(true);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "Music"));
  EXPECT_FALSE(mixer->GetFloat("Music", value));
  EXPECT_EQ(value, 0.75f);
}

// A search matches part of the path, so a group brings its descendants along: SFX finds Master/SFX
// and Master/SFX/UI, and Master finds all four groups.
TEST_F(AudioTest, GroupsAreFoundBySubPath) {
  WriteMixer();
  AudioMixer* mixer = Resources::Current().Load<AudioMixer>("AudioMixer");
  ASSERT_NE(mixer, nullptr);
  const auto bgm = mixer->FindMatchingGroups("BGM");
  ASSERT_EQ(bgm.size(), 1u);
  EXPECT_EQ(bgm[0]->Name(), "BGM");
  EXPECT_EQ(bgm[0]->Path(), "Master/BGM");
  EXPECT_EQ(bgm[0]->Mixer(), mixer);

  std::vector<std::string> sfx;
  for (const AudioMixerGroup* group : mixer->FindMatchingGroups("SFX")) sfx.push_back(group->Path());
  EXPECT_EQ(sfx, (std::vector<std::string>{"Master/SFX", "Master/SFX/UI"}));
  EXPECT_EQ(mixer->FindMatchingGroups("Master").size(), 4u);
  EXPECT_TRUE(mixer->FindMatchingGroups("Voice").empty());
}

TEST_F(AudioTest, MalformedMixerFilesAreRefusedNamingThePlace) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Places are written as JSON Pointers, in which a slash inside a key becomes ~1, so BGM/Volume
  // shows as BGM~1Volume. The volume 1e300 is valid JSON but too large for a float.
  const Case cases[] = {
      {"{", "mixer: malformed JSON at line 1"},
      {R"([1])", "mixer: a mixer file is an object"},
      {R"({"groups": []})", "mixer: at /master: there is no \"master\" group"},
      {R"({"master": {"name": "Master", "children": [{"name": "A/B"}]}})",
       "mixer: at /master/children/0: a group needs a \"name\" without '/'"},
      {R"({"master": {"name": "Master", "children": [{"name": "A"}, {"name": "A"}]}})",
       "mixer: at /master/children/1: group \"Master/A\" twice"},
      {R"({"master": {"name": "Master", "volume": 1e300}})",
       "mixer: at /master/volume: a group volume must be a number of decibels"},
      {R"({"master": {"name": "Master"}, "exposed": {"BGM/Volume": "Master/BGM"}})",
       "mixer: at /exposed/BGM~1Volume: parameter BGM/Volume names no group"},
  };
  Log::SetConsoleEnabled(false);
  for (const Case& c : cases) {
    log_.Clear();
    EXPECT_EQ(AudioMixer::Parse(c.text, "mixer"), nullptr) << c.text;
    EXPECT_EQ(log_.Count(LogLevel::Error), 1u) << c.text;
    EXPECT_TRUE(log_.Contains(LogLevel::Error, c.error)) << c.text << " gave: " << log_.Messages(LogLevel::Error)[0];
  }
  Log::SetConsoleEnabled(true);
}

TEST_F(AudioTest, MixAppliesSourceVolumeGroupVolumeAndMute) {
  WriteMixer();
  AudioMixer* mixer = Resources::Current().Load<AudioMixer>("AudioMixer");
  ASSERT_NE(mixer, nullptr);
  source->SetOutputAudioMixerGroup(mixer->FindMatchingGroups("UI")[0]);
  source->SetVolume(0.5f);
  mixer->SetFloat("SFX_Volume", 20.0f * std::log10(0.5f));  // halves the group and its child
  source->PlayOneShot(Tone(1.0f, 0.5f));

  // The gains multiply: level 0.5, source volume 0.5 and group 0.5 give 0.125. The buffer starts
  // at 1 to show that Mix overwrites it instead of adding to it.
  std::vector<float> out(16, 1.0f);
  AudioEngine::Current().Mix(out, 8000);
  for (const float sample : out) EXPECT_NEAR(sample, 0.125f, 1e-5f);

  source->SetMute(true);
  Frames(1);  // the frame's end hands the new gain to the voices
  AudioEngine::Current().Mix(out, 8000);
  for (const float sample : out) EXPECT_EQ(sample, 0.0f);

  // As a plain factor -80 dB would be 0.0001, yet the check asks for exactly zero, so this level
  // has to count as silence.
  mixer->SetFloat("SFX_Volume", -80.0f);
  source->SetMute(false);
  Frames(1);
  AudioEngine::Current().Mix(out, 8000);
  EXPECT_EQ(out[0], 0.0f);
}

TEST_F(AudioTest, MixReadsStereoClipsAndEndsVoicesAtTheirLastFrame) {
  std::vector<float> samples{0.25f, -0.25f, 0.25f, -0.25f};  // two stereo frames
  source->PlayOneShot(New<AudioClip>(samples, 2, 8000));
  // Room for four stereo frames: the clip fills two and the rest must become zero.
  std::vector<float> out(8, 1.0f);
  AudioEngine::Current().Mix(out, 8000);
  EXPECT_EQ(out, (std::vector<float>{0.25f, -0.25f, 0.25f, -0.25f, 0, 0, 0, 0}));
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, DummySoundCardOpensAndCloses) {
  // The last argument of 0 keeps a driver already chosen in the environment. SDL reads the
  // variable when it starts its audio, so this comes before OpenDevice.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  AudioEngine& audio = AudioEngine::Current();
  ASSERT_TRUE(audio.OpenDevice());
  EXPECT_TRUE(audio.DeviceOpen());
  audio.CloseDevice();
  EXPECT_FALSE(audio.DeviceOpen());
  // Back in silent mode the frame drives the voices again.
  source->PlayOneShot(Tone(0.1f));
  Frames(6);
  EXPECT_FALSE(source->IsPlaying());
}

}  // namespace
