// A set of layers: bit n stands for layer n (0-31), as physics ray casts and
// cameras take them.
#pragma once

#include <cstdint>
#include <ostream>

namespace platform {

struct LayerMask {
  std::int32_t value = 0;

  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && (static_cast<std::uint32_t>(value) >> layer & 1u) != 0;
  }
  constexpr bool operator==(const LayerMask&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, LayerMask mask) { return out << mask.value; }

}  // namespace platform
