// The sub-commands `play` and `snapshot`, and what every command shares (the
// demo, the level check, the soak and the replay have files of their own).
#include "app/app_options.h"
#include "app/frame_loop.h"
#include "app/recording.h"

#include "game/level_ui.h"

#include "libs/services/localization/language_settings.h"

#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/base/system.h"
#include "platform/input/input.h"
#include "platform/render/graphics.h"
#include "platform/scene/engine.h"
#include "platform/scene/stages.h"
#include "platform/storage/storage.h"

#include <charconv>
#include <cstdio>
#include <memory>

namespace app {

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;

// Loads the stage named by text (a build index or a name); false if none.
bool LoadStage(platform::Engine& engine, const std::string& stage) {
  auto& stages = engine.GetStages();
  const int before = stages.LoadCount();
  int index = -1;
  const auto [end, error] = std::from_chars(stage.data(), stage.data() + stage.size(), index);
  if (error == std::errc() && end == stage.data() + stage.size()) {
    stages.Load(index);
  } else {
    stages.Load(stage);
  }
  return stages.LoadCount() > before;
}

}  // namespace

platform::EngineOptions EngineOptionsFor(const AppOptions& options, bool headless) {
  platform::EngineOptions engine;
  engine.assetsFolder = options.assetsFolder;
  engine.userFolder = options.userFolder;
  engine.screenWidth = options.screenWidth;
  engine.screenHeight = options.screenHeight;
  engine.device = options.device;
  engine.headless = headless;
  engine.drawUnseenFrames = options.drawEveryFrame;
  return engine;
}

void ApplyLanguage(const AppOptions& options) {
  if (options.language.empty()) return;
  if (const auto language = platform::ParseSystemLanguage(options.language)) {
    LanguageSettings::SetLanguage(*language);
  } else {
    platform::Log::Error("--lang: '{}' is not a language name", options.language);
  }
}

bool HasStages(platform::Engine& engine) {
  const std::filesystem::path& folder = engine.Options().assetsFolder;
  if (!platform::Files::DirectoryExists(folder)) {
    std::fprintf(stderr, "lipstick: the assets folder '%s' does not exist\n", folder.string().c_str());
    return false;
  }
  if (engine.GetStages().StageCount() == 0) {
    std::fprintf(stderr, "lipstick: the assets folder '%s' has no stages (its stages/build_list.json names none)\n",
                 folder.string().c_str());
    return false;
  }
  return true;
}

std::optional<std::pair<int, int>> ParseScreenSize(const std::string& text) {
  const auto x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  int w = 0, h = 0;
  const char* begin = text.data();
  const char* mid = begin + x;
  const char* end = begin + text.size();
  if (std::from_chars(begin, mid, w).ptr != mid || std::from_chars(mid + 1, end, h).ptr != end) return std::nullopt;
  if (w < 16 || h < 16 || w > 16384 || h > 16384) return std::nullopt;
  return std::make_pair(w, h);
}

int RunPlay(const AppOptions& options) {
  platform::Engine engine(EngineOptionsFor(options, /*headless=*/false));
  if (!HasStages(engine)) return 1;
  ApplyLanguage(options);
  // The game is heard: the sound card plays what the frames mix (silent,
  // with a message, where there is none).
  platform::AudioEngine::Current().OpenDevice();
  // The level is the game's own state: the label and the next level follow it.
  LevelUI::level = options.level - 1;
  engine.GetStages().Load(LevelUI::level);
  std::shared_ptr<Recording> recording;
  if (!options.record.empty()) {
    recording = std::make_shared<Recording>();
    // A play is not recorded for nothing: the file must be writable before it starts.
    if (!recording->Save(options.record)) return 1;
    recording->screenWidth = options.screenWidth;
    recording->screenHeight = options.screenHeight;
    recording->device = options.device;
    recording->level = options.level;
    RecordFrames(engine, recording);
  }
  // The window opens now even if the stage draws nothing, so there is
  // something to close.
  if (!platform::Graphics::Open()) return 1;
  RunFrameLoop(engine);
  if (recording) {
    if (!recording->Save(options.record)) return 1;
    platform::Log::Info("play: {} frames and {} photos recorded in '{}'", recording->frames.size(),
                        recording->photos.size(), options.record.string());
  }
  return 0;
}

int RunSnapshot(const AppOptions& options) {
  platform::Engine engine(EngineOptionsFor(options));
  // The driver starts while the stage loads.
  platform::Graphics::StartOpening();
  if (!HasStages(engine)) return 1;
  ApplyLanguage(options);
  if (!LoadStage(engine, options.stage)) return 1;
  // A level stage shows its own number.
  const int index = engine.GetStages().ActiveBuildIndex();
  if (index >= 0 && index < LevelUI::kLevelCount) LevelUI::level = index;
  if (options.finish) {
    platform::Input::Queue(platform::InputEvent::KeyDown(platform::Key::Space));
    engine.Step(kFrameTime);
    platform::Input::Queue(platform::InputEvent::KeyUp(platform::Key::Space));
  }
  // Only the last frame is drawn: it is the one written.
  engine.RunFrames(options.frames - (options.finish ? 1 : 0) - 1, kFrameTime);
  platform::Graphics::DrawNextFrame();
  engine.RunFrames(1, kFrameTime);
  if (!platform::Graphics::SaveScreen(options.out, platform::PngCompression::Fast)) return 1;
  platform::Log::Info("snapshot: stage '{}' after {} frames written to '{}'", engine.GetStages().ActiveName(),
                      options.frames, options.out.string());
  return 0;
}

}  // namespace app
