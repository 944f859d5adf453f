// A float's bits as an unsigned integer, for keys and hashes that must tell
// every value apart (-0 from 0, each NaN). By memcpy: the browser build's
// standard library (emscripten's libc++ 13) has no std::bit_cast.
#pragma once

#include <cstdint>
#include <cstring>

namespace platform {

inline std::uint32_t FloatBits(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

}  // namespace platform
