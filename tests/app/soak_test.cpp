// Soaks through the demo's player: levels follow one another in one process,
// with the memory and the live objects reported after each; and what the
// game holds does not grow from level to level.
#include "app/soak.h"

#include "game/level_ui.h"

#include "platform/base/system.h"
#include "platform/scene/engine.h"
#include "platform/scene/stages.h"

#include "support/damaged_assets.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Plays levels in one process through Soak, which hands a sample of memory and object counts to a
// callback at a chosen interval, and judges the growth between the first and the last sample. The
// first test checks when samples come and what they hold, the second leaks on purpose to see the
// bound fail, and the third lets a long run show that the heap settles. The console is off during
// the play and turned on again at the end.
TEST(SoakTest, AShortSoakPlaysLevelAfterLevelAndReportsAfterEach) {
  testing_support::DamagedAssets assets;  // an undamaged copy
  platform::Log::SetConsoleEnabled(false);
  {
    const auto engine = assets.MakeEngine();
    engine->GetStages().Load(0);
    std::vector<app::SoakSample> samples;
    // Three levels with a sample every 2: one after level 2, and one after level 3 because it is
    // the last.
    EXPECT_TRUE(app::Soak(*engine, 3, 2, [&](const app::SoakSample& s) { samples.push_back(s); }));
    ASSERT_EQ(samples.size(), 2u) << "after every second level and after the last";
    EXPECT_EQ(samples[0].levels, 2);
    EXPECT_EQ(samples[1].levels, 3);
    for (const app::SoakSample& sample : samples) {
      EXPECT_GT(sample.residentBytes, 0u);
      EXPECT_GT(sample.liveObjects, 0u);
      EXPECT_GT(sample.behaviours, 0u);
    }
    EXPECT_EQ(engine->GetStages().ActiveName(), "Level4") << "three levels won";
  }
  app::AppOptions options;
  options.assetsFolder = assets.Folder();
  options.userFolder = assets.UserFolder();
  options.screenWidth = 180;
  options.screenHeight = 320;
  options.levels = 1;
  // The command is run only after the block above has destroyed its engine.
  EXPECT_EQ(app::RunSoak(options), 0);
  platform::Log::SetConsoleEnabled(true);
}

// Soak exited 0 whatever its memory did.
TEST(SoakTest, HeapGrowthBeyondTheBoundFailsTheSoak) {
  testing_support::DamagedAssets assets;
  platform::Log::SetConsoleEnabled(false);
  const auto engine = assets.MakeEngine();
  engine->GetStages().Load(0);
  std::vector<app::SoakSample> samples;
  // A leak of 4 MiB a level, held until the soak ends.
  std::vector<std::vector<char>> leaked;
  // A sample is taken before its callback leaks, so the last of the three has seen two blocks, not
  // three: about 8 MiB of growth, over the 4 MiB bound and well under the 64 MiB one.
  EXPECT_TRUE(app::Soak(*engine, 3, 1, [&](const app::SoakSample& s) {
    samples.push_back(s);
    leaked.emplace_back(4u << 20, 'x');
  }));
  ASSERT_EQ(samples.size(), 3u);
  // A heap size of 0 means unknown, and no growth could be judged from it.
  if (samples.front().heapBytes == 0) GTEST_SKIP() << "the heap in use is not known here";
  EXPECT_FALSE(app::MemoryStayedWithin(samples.front(), samples.back(), 4u << 20));
  EXPECT_TRUE(app::MemoryStayedWithin(samples.front(), samples.back(), 64u << 20));
  // A growth of 0 passes a bound of 0, so the bound itself is allowed.
  EXPECT_TRUE(app::MemoryStayedWithin(samples.back(), samples.back(), 0)) << "no growth is within any bound";
  platform::Log::SetConsoleEnabled(true);
}

TEST(SoakTest, TheHeapAfter200LevelsIsWithin5PercentOfTheHeapAfter20) {
  // Asked before the 200 levels are played; an absent value and a 0 are treated alike.
  if (platform::SystemInfo::HeapInUseBytes().value_or(0) == 0)
    GTEST_SKIP() << "the allocator tells nothing of its heap here (a sanitizer's own allocator)";
  testing_support::DamagedAssets assets;  // an undamaged copy
  platform::Log::SetConsoleEnabled(false);
  {
    const auto engine = assets.MakeEngine();
    engine->GetStages().Load(0);
    std::vector<app::SoakSample> samples;
    ASSERT_TRUE(app::Soak(*engine, 200, 20, [&](const app::SoakSample& s) { samples.push_back(s); }));
    // 200 levels at one sample per 20 give 10, so the front is level 20 and the back level 200.
    // Starting at 20 leaves what the first levels load once out of the comparison.
    ASSERT_EQ(samples.size(), 10u);
    const double after20 = static_cast<double>(samples.front().heapBytes);
    const double after200 = static_cast<double>(samples.back().heapBytes);
    // Holds in both directions: with 40 MiB after 20 levels, anything from 38 to 42 MiB passes,
    // and a heap that shrinks further fails too.
    EXPECT_NEAR(after200, after20, 0.05 * after20) << "heap after 20 levels " << after20 << ", after 200 " << after200;
  }
  platform::Log::SetConsoleEnabled(true);
}

}  // namespace
