// The shared random generator: seeded sequences repeat, ranges hold.
#include "platform/base/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace platform {
namespace {

// The generator is shared static state, so InitState has to come before each run of draws. Whole
// and fractional draws are added so that both kinds count in the comparison.
TEST(Random, TheSameSeedGivesTheSameSequence) {
  auto draw = [](std::int32_t seed) {
    Random::InitState(seed);
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) out.push_back(static_cast<float>(Random::Range(0, 1000)) + Random::Value());
    return out;
  };
  EXPECT_EQ(draw(42), draw(42));
  EXPECT_NE(draw(42), draw(43));
}

TEST(Random, IntegerRangesExcludeTheirEndAndReachEveryValue) {
  Random::InitState(7);
  std::set<int> seen;
  // The fixed seed makes the outcome repeatable, and 2000 draws over the seven values from -3 to 3
  // leave ample room for each to turn up.
  for (int i = 0; i < 2000; ++i) {
    const int value = Random::Range(-3, 4);
    ASSERT_GE(value, -3);
    ASSERT_LT(value, 4);
    seen.insert(value);
  }
  EXPECT_EQ(seen.size(), 7u);
  EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its start";
  EXPECT_EQ(Random::Range(5, 1), 5);
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  // The span here is 2^32 - 1, which does not fit a signed 32-bit integer.
  for (int i = 0; i < 100; ++i) EXPECT_LT(Random::Range(kMin, kMax), kMax) << "the widest range does not overflow";
}

TEST(Random, FloatRangesIncludeBothEnds) {
  Random::InitState(3);
  for (int i = 0; i < 1000; ++i) {
    const float value = Random::Value();
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 1.0f);
    // The bounds are given in reverse; results must still lie between them.
    const float ranged = Random::Range(2.0f, -2.0f);
    ASSERT_GE(ranged, -2.0f);
    ASSERT_LE(ranged, 2.0f);
  }
  EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
}

}  // namespace
}  // namespace platform
