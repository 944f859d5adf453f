// `lipstick replay FILE --out DIR`: plays a recording back headless and
// writes the result photos, each compared with the recorded one.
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

int RunReplay(const AppOptions& options) {
  const auto recording = Recording::Load(options.recording);
  if (!recording) return 1;
  AppOptions recorded = options;
  recorded.screenWidth = recording->screenWidth;
  recorded.screenHeight = recording->screenHeight;
  recorded.device = recording->device;
  platform::EngineOptions engineOptions = EngineOptionsFor(recorded);
  engineOptions.clock = std::make_shared<platform::ManualClock>();
  platform::Engine engine(engineOptions);
  if (!HasStages(engine)) return 1;
  GameState::Current().noAds = recording->noAds;
  if (recording->level > engine.GetStages().StageCount()) {
    std::fprintf(stderr, "replay: the recording starts at level %d; the assets have %d stages\n", recording->level,
                 engine.GetStages().StageCount());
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
  engine.GetStages().Load(LevelUI::Level());
  const std::vector<RecordedPhoto> replayed = ReplayFrames(engine, *recording, options.out);

  bool same = replayed.size() == recording->photos.size();
  for (size_t i = 0; i < std::max(replayed.size(), recording->photos.size()); ++i) {
    const RecordedPhoto* before = i < recording->photos.size() ? &recording->photos[i] : nullptr;
    const RecordedPhoto* now = i < replayed.size() ? &replayed[i] : nullptr;
    const bool match = before != nullptr && now != nullptr && before->hash == now->hash && before->frame == now->frame;
    same = same && match;
    std::printf("photo %zu: recorded %s at frame %d, replayed %s at frame %d: %s\n", i + 1,
                before ? before->hash.c_str() : "-", before ? before->frame : -1, now ? now->hash.c_str() : "-",
                now ? now->frame : -1, match ? "the same" : "DIFFERENT");
  }
  std::printf("replay: %zu frames, %zu photos in '%s'; %s\n", recording->frames.size(), replayed.size(),
              options.out.string().c_str(), same ? "every photo as recorded" : "FAILED: the photos differ");
  return same ? 0 : 1;
}

}  // namespace app
