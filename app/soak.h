// `lipstick soak --levels N`: plays N levels in one process through the
// demo's player, following the game from level to level, and reports the
// resident memory and the live objects every so many levels, to show that
// nothing grows.
#pragma once

#include "app/app_options.h"

#include <cstdint>
#include <functional>

namespace platform {
class Engine;
}

namespace app {

struct SoakSample {
  int levels = 0;  // played so far
  std::uint64_t residentBytes = 0;
  std::uint64_t heapBytes = 0;  // what the allocations hold; 0 where unknown
  size_t liveObjects = 0;
  size_t behaviours = 0;
};

// Plays `levels` levels from the active one, calling `report` after every
// `every` levels and after the last; false (after logging) when a level
// could not be played to its end.
bool Soak(platform::Engine& engine, int levels, int every, const std::function<void(const SoakSample&)>& report);

}  // namespace app
