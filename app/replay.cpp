// `lipstick replay FILE --out DIR`: plays a recording back headless, writes
// the result photos and compares each result with the recorded one.
#include "app/frame_loop.h"
#include "app/recording.h"

#include "game/game_state.h"
#include "game/level_ui.h"

#include "platform/base/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/stages.h"
#include "platform/storage/storage.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace app {

// Returns 1 for anything that prevents the replay from starting; after that the exit code comes
// from the comparison.
int RunReplay(const AppOptions& options) {
  auto loaded = Recording::Load(options.recording);
  if (!loaded) return 1;
  const auto recording = std::make_shared<const Recording>(std::move(*loaded));
  // A copy of the options takes the recorded screen and device, so the engine is set up as it was
  // for the play, whatever the command line says.
  AppOptions recorded = options;
  recorded.screenWidth = recording->screenWidth;
  recorded.screenHeight = recording->screenHeight;
  recorded.device = recording->device;
  platform::EngineOptions engineOptions = EngineOptionsFor(recorded);
  engineOptions.clock = std::make_shared<platform::ManualClock>();
  // Shared with the steps, which outlive this call in a browser.
  auto engine = std::make_shared<platform::Engine>(std::move(engineOptions));
  if (!HasStages(*engine)) return 1;
  GameState::Current().noAds = recording->noAds;
  // The recorded level counts from 1, so with 5 stages level 5 is accepted and loaded as index 4,
  // while level 6 is refused.
  if (recording->level > engine->GetStages().StageCount()) {
    std::fprintf(stderr, "replay: the recording starts at level %d; the assets have %d stages\n", recording->level,
                 engine->GetStages().StageCount());
    return 1;
  }
  std::error_code error;
  std::filesystem::create_directories(options.out, error);
  if (error) {
    std::fprintf(stderr, "replay: cannot make the folder '%s': %s\n", options.out.string().c_str(),
                 error.message().c_str());
    return 1;
  }
  platform::Files::RemoveInterruptedWrites(options.out);
  LevelUI::SetLevel(recording->level - 1);
  engine->GetStages().Load(LevelUI::Level());
  // Made after the stage is loaded and before any step, so its frame count starts at the first
  // recorded frame.
  auto replayer = std::make_shared<Replayer>(*engine, recording, options.out);
  // Replayer keeps only a reference to the engine, so both lambdas hold the engine as well. The
  // out folder is copied because options is the caller's.
  return RunToEnd([engine, replayer] { return replayer->Step(); },
                  [engine, replayer, recording, out = options.out] {
                    return CompareResults(*recording, replayer->Photos(), out) ? 0 : 1;
                  });
}

}  // namespace app
