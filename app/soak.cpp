/*
 * Plays levels one after another in a single engine and fails the run if one can't be finished or
 * memory grows too much. Soak does the playing and hands samples to a callback; RunSoak's callback
 * prints them and keeps the first and the last. MemoryStayedWithin then compares those two, so
 * growth before the first sample isn't counted.
 */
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
    // Samples every so many levels and after the last one: 10 levels with every at 4 give samples
    // after 4, 8 and 10. The divisor must not be 0, which RunSoak ensures by raising it to at
    // least 1.
    if (played % every != 0 && played != levels) continue;
    report({played, platform::SystemInfo::ResidentMemoryBytes().value_or(0),
            platform::SystemInfo::HeapInUseBytes().value_or(0), platform::ObjectRegistry::Instance().LiveCount(),
            engine.GetScene().BehaviourCount()});
  }
  return true;
}

bool MemoryStayedWithin(const SoakSample& first, const SoakSample& last, std::uint64_t bound) {
  // A size of 0 means it could not be measured. The heap is used only when both samples have it,
  // so a heap size is never compared with a resident size.
  const bool heapKnown = first.heapBytes > 0 && last.heapBytes > 0;
  const std::uint64_t before = heapKnown ? first.heapBytes : first.residentBytes;
  const std::uint64_t after = heapKnown ? last.heapBytes : last.residentBytes;
  // The sizes are unsigned, so memory that shrank counts as no growth instead of wrapping to a
  // huge number.
  const std::uint64_t growth = after > before ? after - before : 0;
  const bool within = growth <= bound;
  std::printf("soak: %s grew %llu KiB from level %d to level %d; the bound is %llu KiB%s\n",
              heapKnown ? "the heap in use" : "the resident memory", static_cast<unsigned long long>(growth / 1024),
              first.levels, last.levels, static_cast<unsigned long long>(bound / 1024), within ? "" : ": TOO MUCH");
  return within;
}

int RunSoak(const AppOptions& options) {
  platform::Engine engine(EngineOptionsFor(options));
  if (!HasStages(engine)) return 1;
  ApplyNoAds(options);
  engine.GetStages().Load(0);
  std::printf("%8s %14s %10s %12s %10s\n", "levels", "resident KiB", "heap KiB", "live objects", "behaviours");
  SoakSample first, last;
  const bool played = Soak(engine, options.levels, std::max(1, options.every), [&](const SoakSample& sample) {
    // Samples count levels from 1, so 0 marks that none has been taken yet.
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
  // With no sample there is nothing to compare, and with only one the growth is 0; the played flag
  // still decides the exit code.
  const bool within = first.levels == 0 || MemoryStayedWithin(first, last, kHeapGrowthBound);
  std::printf("soak: %s\n", !played ? "FAILED" : within ? "every level played to its end" : "FAILED: memory grew");
  return played && within ? 0 : 1;
}

}  // namespace app
