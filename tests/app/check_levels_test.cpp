// The level checker on the game's own level stages.
#include "app/check_levels.h"

#include "game/level_search.h"

#include "platform/scene/engine.h"

#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(CheckLevelsTest, AllSevenLevelsCanBeWonWithItsOwnToolsAndTheRecipesReplay) {
  const auto user = testing_support::MakeTempFolder("lipstick-check");
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  platform::EngineOptions options;
  options.assetsFolder = LIPSTICK_ASSETS_DIR;
  options.userFolder = user;
  options.headless = true;
  {
    platform::Engine engine(options);
    const auto checks = app::CheckAllLevels(engine);
    ASSERT_EQ(checks.size(), 7u);
    int previousWin = -1;
    for (const app::LevelCheck& check : checks) {
      SCOPED_TRACE(check.level.stage);
      EXPECT_TRUE(check.Winnable()) << check.best.bestScore << " against " << check.level.winPercentage;
      EXPECT_GT(check.level.winPercentage, previousWin) << "the levels get harder";
      previousWin = check.level.winPercentage;
      EXPECT_GE(check.level.sources.size(), 3u);
      EXPECT_LE(check.best.recipe.size(), 3u);
      EXPECT_EQ(LevelSearch::Replay(check.level.sources, check.best.recipe), check.best.mixed);
      EXPECT_FALSE(app::DescribeRecipe(check).empty());
    }
    EXPECT_EQ(checks[0].level.stage, "Level1");
    EXPECT_EQ(checks[6].level.stage, "Level7");
  }
  std::filesystem::remove_all(user);
}

}  // namespace
