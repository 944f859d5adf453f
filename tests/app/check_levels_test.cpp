// The level checker on the game's own level stages.
#include "app/check_levels.h"

#include "game/level_search.h"

#include "platform/scene/engine.h"

#include "support/damaged_assets.h"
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

// A level stage that fails to load used to leave the one before active, which
// was checked again in its place: the checker said "all winnable".
TEST(CheckLevelsTest, AStageThatDoesNotLoadOrIsNotALevelFailsTheCheck) {
  testing_support::DamagedAssets assets;
  assets.Replace("stages/Level2.json", "{", "{,");
  assets.Replace("stages/Level5.json", "\"type\": \"PlateControl\"", "\"type\": \"Transform\"");
  platform::Log::SetConsoleEnabled(false);
  {
    const auto engine = assets.MakeEngine();
    const auto checks = app::CheckAllLevels(*engine);
    ASSERT_EQ(checks.size(), 7u);
    EXPECT_EQ(checks[1].level.stage, "Level2");
    EXPECT_EQ(checks[1].problem, "did not load");
    EXPECT_FALSE(checks[1].Winnable());
    EXPECT_EQ(checks[4].level.stage, "Level5");
    EXPECT_EQ(checks[4].problem, "is not a level (it needs a PlateControl and a GameControl)");
    for (size_t i : {0u, 2u, 3u, 5u, 6u}) EXPECT_TRUE(checks[i].Winnable()) << checks[i].level.stage;
  }
  app::AppOptions options;
  options.assetsFolder = assets.Folder();
  options.userFolder = assets.UserFolder();
  EXPECT_EQ(app::RunCheckLevels(options), 1);
  platform::Log::SetConsoleEnabled(true);
}

TEST(CheckLevelsTest, AnAssetsFolderWithoutStagesIsRefused) {
  const auto empty = testing_support::MakeTempFolder("lipstick-nostages");
  app::AppOptions options;
  options.userFolder = empty / "user";
  for (const std::filesystem::path& folder : {empty, empty / "missing"}) {
    options.assetsFolder = folder;
    EXPECT_EQ(app::RunCheckLevels(options), 1) << folder;
    EXPECT_EQ(app::RunDemo(options), 1) << folder;
  }
  std::filesystem::remove_all(empty);
}

}  // namespace
