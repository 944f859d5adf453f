#include "libs/core/collections/non_repeat_random.h"

#include "platform/base/random.h"

#include <cstddef>
#include <numeric>

namespace Brenn::Core {

NonRepeatRandom::NonRepeatRandom(std::int32_t count) : _count(count) {
  if (count <= 0) return;
  _ids.resize(static_cast<size_t>(count));
  std::iota(_ids.begin(), _ids.end(), 0);
  _lastIndex = count;
}

std::int32_t NonRepeatRandom::RandomId() {
  if (_count <= 0) return -1;
  if (_count == 1) return _ids[0];
  const auto at = [this](std::int32_t index) -> std::int32_t& { return _ids[static_cast<size_t>(index)]; };
  const std::int32_t p = platform::Random::Range(_firstIndex, _lastIndex);
  const std::int32_t r = at(p);
  if (!_backward) {
    --_lastIndex;
    if (_lastIndex >= 1) {
      at(p) = at(_lastIndex);
      at(_lastIndex) = r;
    } else {
      _backward = true;
      _firstIndex = 1;
      _lastIndex = _count;
    }
  } else if (_firstIndex < _count - 1) {
    at(p) = at(_firstIndex);
    at(_firstIndex) = r;
    ++_firstIndex;
  } else {
    _backward = false;
    _firstIndex = 0;
    _lastIndex = _count - 1;
  }
  return r;
}

void NonRepeatRandom::Reset() {
  _backward = false;
  _firstIndex = 0;
  _lastIndex = _count;
}

}  // namespace Brenn::Core
