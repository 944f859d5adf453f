// The sub-commands `play` and `snapshot`, and what every command shares (the
// demo, the level check, the soak and the replay have files of their own).
#include "app/app_options.h"
#include "app/frame_loop.h"
#include "app/level_reached.h"
#include "app/module_list.h"
#include "app/recording.h"
#include "app/stop_signal.h"

#include "game/game_state.h"
#include "game/level_ui.h"

#include "libs/services/localization/language_settings.h"

#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/base/system.h"
#include "platform/input/input.h"
#include "platform/render/graphics.h"
#include "platform/render/texture.h"
#include "platform/scene/engine.h"
#include "platform/scene/stages.h"
#include "platform/storage/storage.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <utility>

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
  engine.assetsFolder =
      options.assetsFolder.empty() ? std::filesystem::path(LIPSTICK_ASSETS_DIR) : options.assetsFolder;
  engine.userFolder = options.userFolder;
  engine.screenWidth = options.screenWidth;
  engine.screenHeight = options.screenHeight;
  engine.device = options.device;
  engine.headless = headless;
  engine.drawUnseenFrames = options.drawEveryFrame;
  engine.modules = GameModules();
  return engine;
}

bool ApplyLanguage(const AppOptions& options) {
  if (options.language.empty()) return true;
  const auto language = platform::ParseSystemLanguage(options.language);
  if (!language) {
    platform::Log::Error("--lang: '{}' is not a language name", options.language);
    return false;
  }
  // A language the game has no texts in would show their keys, now and at every later start.
  if (!LanguageSettings::HasTable(*language)) {
    platform::Log::Error("--lang: the game has no texts in {} (no table '{}' in the resource folder)", options.language,
                         platform::ToString(*language));
    return false;
  }
  LanguageSettings::SetLanguage(*language);
  return true;
}

void ApplyNoAds(const AppOptions& options) {
  if (options.noAds) GameState::Current().noAds = true;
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
  if (w < kMinScreenSize || h < kMinScreenSize || w > platform::Texture2D::kMaxSize ||
      h > platform::Texture2D::kMaxSize)
    return std::nullopt;
  return std::make_pair(w, h);
}

int RunPlay(const AppOptions& options) {
  platform::EngineOptions engineOptions = EngineOptionsFor(options, /*headless=*/false);
  // The screen follows the window as the player resizes it, except in a
  // recorded play: its replay needs the one screen size it was made on.
  engineOptions.screenFollowsWindow = options.record.empty();
  // Shared with the frame loop, which outlives this call in a browser.
  auto engine = std::make_shared<platform::Engine>(std::move(engineOptions));
  if (!HasStages(*engine)) return 1;
  // Headless, nobody could see or end the game.
  if (platform::Graphics::Headless()) {
    std::fprintf(stderr,
                 "play: there is no display to open the game's window on (DISPLAY and WAYLAND_DISPLAY are unset, "
                 "or SDL_VIDEODRIVER names none); `lipstick demo` plays the levels headless\n");
    return 1;
  }
  if (!ApplyLanguage(options)) return kUsageError;
  ApplyNoAds(options);
  // The game is heard: the sound card plays what the frames mix (silent,
  // with a message, where there is none).
  platform::AudioEngine::Current().OpenDevice();
  // The level is the game's own state: the label and the next level follow
  // it. Without --level, the player goes on at the level reached before.
  const int stored = options.levelChosen ? 0 : StoredLevelReached();
  const int level = stored > 0 ? stored : options.level;
  LevelUI::SetLevel(level - 1);
  KeepLevelReached(*engine);
  engine->GetStages().Load(LevelUI::Level());
  std::shared_ptr<Recording> recording;
  if (!options.record.empty()) {
    recording = std::make_shared<Recording>();
    // A play is not recorded for nothing: the file must be writable before it starts.
    if (!recording->Save(options.record)) return 1;
    recording->screenWidth = options.screenWidth;
    recording->screenHeight = options.screenHeight;
    recording->device = options.device;
    recording->level = level;
    recording->noAds = options.noAds;
    RecordFrames(*engine, recording);
  }
  // The window opens now even if the stage draws nothing, so there is
  // something to close. Without a display there is nothing to play in.
  if (!platform::Graphics::Open()) {
    std::fprintf(stderr, "play: cannot open the game's window (see the error above)\n");
    return 1;
  }
  return RunFrameLoop(
      [engine] {
        if (engine->QuitRequested()) return false;
        // SIGINT and SIGTERM quit as the close button does: the frame that
        // notices the signal still runs, with the input that came before it
        // (and is recorded), and the game ends as a player's quit, with
        // status 0.
        if (StopSignal::Received() != 0) {
          StopSignal::Stopping();
          engine->RequestQuit();
        }
        engine->Frame();
        return !engine->QuitRequested();
      },
      [engine, recording, file = options.record] {
        if (!recording) return 0;
        if (!recording->Save(file)) return 1;
        platform::Log::Info("play: {} frames and {} photos recorded in '{}'", recording->frames.size(),
                            recording->photos.size(), file.string());
        return 0;
      });
}

int RunSnapshot(const AppOptions& options) {
  // Shared with the steps, which outlive this call in a browser.
  auto engine = std::make_shared<platform::Engine>(EngineOptionsFor(options));
  // The driver starts while the stage loads.
  platform::Graphics::StartOpening();
  if (!HasStages(*engine)) return 1;
  if (!ApplyLanguage(options)) return kUsageError;
  ApplyNoAds(options);
  if (!LoadStage(*engine, options.stage)) return 1;
  // A level stage shows its own number.
  const int index = engine->GetStages().ActiveBuildIndex();
  if (index >= 0 && index < LevelUI::kLevelCount) LevelUI::SetLevel(index);
  if (options.finish) {
    platform::Input::Queue(platform::InputEvent::KeyDown(platform::Key::Space));
    engine->Step(kFrameTime);
    platform::Input::Queue(platform::InputEvent::KeyUp(platform::Key::Space));
  }
  auto frame = std::make_shared<int>(options.finish ? 1 : 0);
  return RunToEnd(
      [engine, frame, frames = options.frames] {
        StopSignal::ThrowIfReceived();
        // Only the last frame is drawn: it is the one written.
        if (++*frame >= frames) platform::Graphics::DrawNextFrame();
        engine->RunFrames(1, kFrameTime);
        return *frame < frames;
      },
      [engine, options] {
        if (!platform::Graphics::SaveScreen(options.out, platform::PngCompression::Fast)) return 1;
        platform::Log::Info("snapshot: stage '{}' after {} frames written to '{}'", engine->GetStages().ActiveName(),
                            options.frames, options.out.string());
        return 0;
      });
}

}  // namespace app
