/*
 * Plugs sound into an engine: it registers the audio types, a loader each for sound files and
 * mixers, a clip cloner and a frame hook. The loaders give null for a file they cannot turn into
 * an asset.
 */
#include "platform/audio/audio_module.h"

#include "platform/audio/audio.h"
#include "platform/scene/engine.h"
#include "platform/scene/resources.h"
#include "platform/storage/storage.h"

namespace platform {

namespace {

std::shared_ptr<Object> LoadMixer(const std::filesystem::path& file, std::string_view) {
  const auto text = Files::ReadText(file);
  if (!text) return nullptr;
  return AudioMixer::Parse(*text, file.string());
}

// A copy has samples of its own, so that its voices are told apart from the
// original's.
Object* CloneClip(const Object& original) {
  // The unchecked cast holds because RegisterAudio ties this cloner to AudioClip's type alone.
  const auto& clip = static_cast<const AudioClip&>(original);
  auto* copy =
      New<AudioClip>(std::vector<float>(clip.Data().begin(), clip.Data().end()), clip.Channels(), clip.Frequency());
  copy->SetName(clip.Name());
  return copy;
}

}  // namespace

void RegisterAudio(Engine& engine) {
  // On false this call adds nothing, neither loaders nor hook.
  if (!engine.BeginModule("audio", {"scene"})) return;
  engine.Types().Add<AudioClip, AudioSource, AudioMixer, AudioMixerGroup>();
  Resources& resources = engine.GetResources();
  resources.AddLoader(
      {&AudioClip::StaticType(),
       {".wav"},
       [](const std::filesystem::path& file, std::string_view) -> std::shared_ptr<Object> { return LoadWav(file); }});
  resources.AddLoader({&AudioMixer::StaticType(), {".mixer.json"}, LoadMixer});
  engine.Types().AddAssetCloner(AudioClip::StaticType(), CloneClip);
  engine.AddFrameHook(FramePhase::EndOfFrame, [&engine] {
    // The service is looked up on each run, so a frame without an AudioEngine is simply skipped.
    if (auto* audio = engine.FindService<AudioEngine>()) audio->EndFrame(engine.GetTime().unscaledDeltaTime);
  });
}

}  // namespace platform
