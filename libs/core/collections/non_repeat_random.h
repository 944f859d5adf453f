// NonRepeatRandom: ids from 0 to count - 1 in shuffled passes, never the same
// id twice in a row. The first pass (and the first after Reset) gives every
// id once; each later pass gives the count - 1 ids other than the one that
// ended the pass before, so no id is left out for more than one pass.
//
// The ids live in one array that the draws keep permuting: a forward pass
// moves each pick to the back and shrinks the range from there, a backward
// pass moves picks to the front. The pass's last id stays at the edge that
// the next pass's range leaves out. Draws use the engine's shared random
// generator.
#pragma once

#include <cstdint>
#include <vector>

namespace Brenn::Core {

class NonRepeatRandom {
 public:
  // A count of 0 or less has no ids: every draw gives -1.
  explicit NonRepeatRandom(std::int32_t count);

  std::int32_t Count() const { return _count; }
  // Draws the next id; every call changes the state.
  std::int32_t RandomId();
  // The next pass covers every id again (the first may equal the last before).
  void Reset();

 private:
  std::vector<std::int32_t> _ids;
  std::int32_t _count = 0;
  std::int32_t _firstIndex = 0;
  std::int32_t _lastIndex = 0;
  bool _backward = false;
};

}  // namespace Brenn::Core
