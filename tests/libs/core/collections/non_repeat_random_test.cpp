// NonRepeatRandom over many seeds: no id twice in a row, every id reached,
// the first pass a permutation and later passes all ids but one.
#include "libs/core/collections/non_repeat_random.h"

#include "platform/base/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <vector>

using Brenn::Core::NonRepeatRandom;

namespace {

// Draws runs of ids and checks properties that hold for any shuffle, so no test depends on one
// exact order. Draw keeps calling RandomId on the generator it is given, so a pass begun in one
// call carries on in the next. Tests that look at the order seed the shared Random before building
// the generator, which makes a failing seed repeatable.
std::vector<int> Draw(NonRepeatRandom& random, int n) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(random.RandomId());
  return out;
}

TEST(NonRepeatRandom, NeverRepeatsInARowAndCoversEveryIdOverManySeeds) {
  // Starts at 2 because a single id can't avoid following itself.
  for (int count = 2; count <= 9; ++count) {
    for (int seed = 0; seed < 200; ++seed) {
      platform::Random::InitState(seed);
      NonRepeatRandom random(count);
      const auto ids = Draw(random, 6 * count);
      for (size_t i = 1; i < ids.size(); ++i) ASSERT_NE(ids[i], ids[i - 1]) << "count " << count << " seed " << seed;
      EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), static_cast<size_t>(count));
      for (int id : ids) ASSERT_TRUE(id >= 0 && id < count);
    }
  }
}

TEST(NonRepeatRandom, TheFirstPassIsAPermutationAndLaterPassesLeaveOutTheLastId) {
  for (int seed = 0; seed < 100; ++seed) {
    platform::Random::InitState(seed);
    const int count = 5;
    NonRepeatRandom random(count);
    auto first = Draw(random, count);
    std::vector<int> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4}));
    // A later pass leaves out the id that ended the one before. If the first pass is 2 0 4 1 3,
    // the next four draws are 0, 1, 2 and 4 in some order.
    int last = first.back();
    for (int pass = 0; pass < 4; ++pass) {
      // One draw fewer than the first pass, which keeps each block lined up with one pass. Four
      // draws matching a set of four ids also rules out repeats within the pass.
      const auto ids = Draw(random, count - 1);
      std::set<int> expected;
      for (int id = 0; id < count; ++id)
        if (id != last) expected.insert(id);
      EXPECT_EQ(std::set<int>(ids.begin(), ids.end()), expected) << "seed " << seed << " pass " << pass;
      last = ids.back();
    }
  }
}

TEST(NonRepeatRandom, TwoIdsAlternateAndResetStartsAFullPass) {
  platform::Random::InitState(11);
  NonRepeatRandom two(2);
  const auto ids = Draw(two, 10);
  // After the first pass each later pass holds just the one id that was not drawn last, so the two
  // must take turns.
  for (size_t i = 2; i < ids.size(); ++i) EXPECT_EQ(ids[i], ids[i - 2]);

  NonRepeatRandom three(3);
  // Four draws are a full pass of three and one id of the next, so Reset is called with a pass
  // half done.
  Draw(three, 4);
  three.Reset();
  auto pass = Draw(three, 3);
  std::sort(pass.begin(), pass.end());
  EXPECT_EQ(pass, (std::vector<int>{0, 1, 2}));
}

TEST(NonRepeatRandom, OneIdIsAlwaysZeroAndNoIdsGiveMinusOne) {
  NonRepeatRandom one(1), none(0), negative(-4);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(one.RandomId(), 0);
    EXPECT_EQ(none.RandomId(), -1);
    EXPECT_EQ(negative.RandomId(), -1);
  }
  // Count gives back the number passed in, not one clamped to zero.
  EXPECT_EQ(negative.Count(), -4);
}

}  // namespace
