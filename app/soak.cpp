#include "app/soak.h"

#include "app/demo.h"

#include "game/level_ui.h"

#include "platform/base/log.h"
#include "platform/base/object_registry.h"
#include "platform/base/system.h"
#include "platform/render/texture.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_runtime.h"
#include "platform/scene/stages.h"

#include <algorithm>
#include <cstdio>

namespace app {

bool Soak(platform::Engine& engine, int levels, int every, const std::function<void(const SoakSample&)>& report) {
  for (int played = 1; played <= levels; ++played) {
    DemoLevelReport level;
    const bool finished = PlayLevel(engine, level, {});
    // The kept photo is the report's to free; the game keeps none.
    platform::Object::Destroy(level.photoTexture);
    if (!finished) {
      platform::Log::Error("soak: level {} of the run (stage '{}') could not be played to its end", played,
                           engine.GetStages().ActiveName());
      return false;
    }
    if (played % every != 0 && played != levels) continue;
    report({played, platform::SystemInfo::ResidentMemoryBytes().value_or(0),
            platform::SystemInfo::HeapInUseBytes().value_or(0), platform::ObjectRegistry::Instance().LiveCount(),
            engine.GetScene().BehaviourCount()});
  }
  return true;
}

int RunSoak(const AppOptions& options) {
  platform::Engine engine(EngineOptionsFor(options));
  if (!HasStages(engine)) return 1;
  LevelUI::level = 0;
  engine.GetStages().Load(0);
  std::printf("%8s %14s %10s %12s %10s\n", "levels", "resident KiB", "heap KiB", "live objects", "behaviours");
  SoakSample first, last;
  const bool played = Soak(engine, options.levels, std::max(1, options.every), [&](const SoakSample& sample) {
    if (first.levels == 0) first = sample;
    last = sample;
    std::printf("%8d %14llu %10llu %12zu %10zu\n", sample.levels,
                static_cast<unsigned long long>(sample.residentBytes / 1024),
                static_cast<unsigned long long>(sample.heapBytes / 1024), sample.liveObjects, sample.behaviours);
    std::fflush(stdout);
  });
  if (first.levels > 0 && first.residentBytes > 0) {
    const double growth = 100.0 * (static_cast<double>(last.residentBytes) - static_cast<double>(first.residentBytes)) /
                          static_cast<double>(first.residentBytes);
    std::printf("soak: resident memory %+.1f %% from level %d to level %d\n", growth, first.levels, last.levels);
  }
  std::printf("soak: %s\n", played ? "every level played to its end" : "FAILED");
  return played ? 0 : 1;
}

}  // namespace app
