// The engine's shared random generator: one sequence for the whole process,
// seeded from the system at start-up. Tests seed it with InitState to get the
// same draws on every run and every machine (the draws are computed here,
// not by the standard library's distributions, whose results vary between
// implementations). Main thread only.
#pragma once

#include <cstdint>

namespace platform {

class Random {
 public:
  // Restarts the sequence from the seed.
  static void InitState(std::int32_t seed);

  // An integer from min (inclusive) to max (exclusive), each equally likely.
  // An empty range (max <= min) gives min.
  static std::int32_t Range(std::int32_t min, std::int32_t max);
  // A float from min to max, both inclusive; reversed bounds are swapped.
  static float Range(float min, float max);
  // A float from 0 to 1, both inclusive.
  static float Value();
};

}  // namespace platform
