#include "platform/base/random.h"

#include <random>
#include <utility>

namespace platform {

namespace {

std::mt19937& Generator() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

// A uniform integer below `bound` (> 0) without modulo bias: draws that fall
// into the incomplete last block of the 32-bit range are rejected.
std::uint32_t Below(std::uint32_t bound) {
  const std::uint32_t limit = -bound % bound;  // 2^32 mod bound
  for (;;) {
    const std::uint32_t draw = static_cast<std::uint32_t>(Generator()());
    if (draw >= limit) return draw % bound;
  }
}

}  // namespace

void Random::InitState(std::int32_t seed) { Generator().seed(static_cast<std::uint32_t>(seed)); }

std::int32_t Random::Range(std::int32_t min, std::int32_t max) {
  if (max <= min) return min;
  // The span fits 32 unsigned bits even from INT32_MIN to INT32_MAX.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<std::int32_t>(static_cast<std::int64_t>(min) + Below(span));
}

float Random::Value() {
  // 24 bits fill a float's significand; dividing by 2^24 - 1 reaches 1 exactly.
  constexpr std::uint32_t kSteps = (1u << 24) - 1;
  return static_cast<float>(Below(kSteps + 1)) / static_cast<float>(kSteps);
}

float Random::Range(float min, float max) {
  if (max < min) std::swap(min, max);
  const float value = min + (max - min) * Value();
  return value > max ? max : value;
}

}  // namespace platform
