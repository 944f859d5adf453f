// ListUtil: lists filled with one value, and a uniformly random element drawn
// from the engine's shared random generator.
#pragma once

#include "platform/base/random.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Brenn::Core {

class ListUtil {
 public:
  // `count` copies of the value, with capacity `count`. A negative count
  // gives an empty list: there is no list of fewer than no elements.
  template <typename T>
  static std::vector<T> Create(std::int32_t count, const T& value) {
    return count > 0 ? std::vector<T>(static_cast<size_t>(count), value) : std::vector<T>();
  }
  // The same as an array; a C++ array of run-time length is a vector too.
  template <typename T>
  static std::vector<T> CreateArray(std::int32_t count, const T& value) {
    return Create(count, value);
  }

  // An element picked uniformly at random, or the default of T when there is
  // no list or it holds no element.
  template <typename T>
  static T GetRandomItem(const std::vector<T>* list) {
    if (list == nullptr || list->empty()) return T{};
    const auto index = platform::Random::Range(0, static_cast<std::int32_t>(list->size()));
    return (*list)[static_cast<size_t>(index)];
  }
};

}  // namespace Brenn::Core
