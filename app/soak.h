// `lipstick soak --levels N`: plays N levels in one process through the
// demo's player, following the game from level to level, and reports the
// resident memory and the live objects every so many levels, to show that
// nothing grows; it fails when the heap grows beyond kHeapGrowthBound.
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

// The most the heap in use may grow from the first report of a soak to its
// last: a level that leaks even a photo a time passes it in a long soak.
inline constexpr std::uint64_t kHeapGrowthBound = 16u << 20;

// Whether the memory stayed within the bound from `first` to `last`: the
// heap in use, or the resident memory where the heap is unknown. Says which
// and how much on the standard output.
bool MemoryStayedWithin(const SoakSample& first, const SoakSample& last, std::uint64_t bound);

// Plays `levels` levels from the active one, calling `report` after every
// `every` levels and after the last; false (after logging) when a level
// could not be played to its end.
bool Soak(platform::Engine& engine, int levels, int every, const std::function<void(const SoakSample&)>& report);

}  // namespace app
