// The level checker on the game's own level stages, and its rules on a
// made-up level that breaks them.
#include "app/check_levels.h"

#include "game/level_search.h"

#include "platform/scene/engine.h"

#include "support/damaged_assets.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Runs the checker over the real stages and then tests its figures again here, so a rule dropped
// from the checker would still be caught for these levels.
TEST(CheckLevelsTest, EachOfTheSevenLevelsNeedsMixingAndHasARecipeThatForgivesTiming) {
  const auto user = testing_support::MakeTempFolder("lipstick-check");
  testing_support::UseHeadlessDrivers();
  platform::EngineOptions options;
  options.assetsFolder = LIPSTICK_ASSETS_DIR;
  options.userFolder = user;
  options.headless = true;
  options.modules = testing_support::SuiteModules();
  {
    // The inner block destroys the engine before its user folder is removed.
    platform::Engine engine(options);
    const auto checks = app::CheckAllLevels(engine);
    // An assertion and not an expectation, because checks[6] is read below.
    ASSERT_EQ(checks.size(), 7u);
    // Starts under zero, so the first level meets the strict comparison whatever percentage it has
    // from 0 up.
    int previousWin = -1;
    int previousMoves = 0;
    for (const app::LevelCheck& check : checks) {
      SCOPED_TRACE(check.level.stage);
      const LevelAnalysis& a = check.analysis;
      for (const std::string& problem : check.problems) ADD_FAILURE() << problem;
      EXPECT_GT(check.level.winPercentage, previousWin) << "the levels get harder";
      previousWin = check.level.winPercentage;
      // A score equal to the win percentage does not win, so doing nothing or making one move may
      // reach it but not pass it. The recipe's worst score must be strictly above it.
      EXPECT_LE(a.emptyScore, check.level.winPercentage);
      EXPECT_LE(a.bestSingleScore, check.level.winPercentage);
      EXPECT_GE(a.fewestMovesToWin, 2);
      ASSERT_FALSE(a.recipe.empty());
      EXPECT_GE(a.recipe.size(), static_cast<size_t>(previousMoves)) << "recipes do not get shorter";
      previousMoves = static_cast<int>(a.recipe.size());
      EXPECT_GT(a.recipeWorstScore, check.level.winPercentage);
      EXPECT_FALSE(app::DescribeRecipe(check.level, a.recipe).empty());
    }
    EXPECT_EQ(checks[6].analysis.fewestMovesToWin, 3) << "the last level takes three moves";
    EXPECT_EQ(checks[0].level.stage, "Level1");
    EXPECT_EQ(checks[6].level.stage, "Level7");
  }
  std::filesystem::remove_all(user);
}

// Goes through the command itself, whose result is 0 when all levels pass and 1 in the failing
// cases below.
TEST(CheckLevelsTest, TheCommandPassesOnTheGamesLevels) {
  const auto user = testing_support::MakeTempFolder("lipstick-check");
  testing_support::UseHeadlessDrivers();
  app::AppOptions options;
  options.assetsFolder = LIPSTICK_ASSETS_DIR;
  options.userFolder = user;
  EXPECT_EQ(app::RunCheckLevels(options), 0);
  std::filesystem::remove_all(user);
}

TEST(CheckLevelsTest, ALevelThatOneMoveWinsOrThatTwoMovesWinAtTheEndBreaksTheRules) {
  app::LevelInfo level;
  level.sources = {{"Red", {200, 30, 40, 255}}, {"Blue", {20, 40, 160, 255}}};
  // The target is exactly the Red source's colour, so Red alone reaches it without any mixing.
  level.target = {200, 30, 40, 255};
  level.winPercentage = 90;
  level.buildIndex = 6;  // the last of seven
  const app::LevelCheck oneMove = app::CheckLevel(level, 7);
  ASSERT_FALSE(oneMove.Passes());
  EXPECT_NE(oneMove.problems.front().find("one move wins (Red, 99)"), std::string::npos);

  // The new target is the colour that replaying two moves gives, so two moves are known to reach
  // it, and the analysis must find that no fewer do.
  level.target = LevelSearch::Replay(level.sources, {{0, 100, 0}, LevelSearch::MoveFor(1, 40)});
  const app::LevelCheck twoMoves = app::CheckLevel(level, 7);
  EXPECT_EQ(twoMoves.analysis.fewestMovesToWin, 2);
  EXPECT_FALSE(twoMoves.Passes()) << "the last level must take three moves";
  // Only the place in the game changes, from last to first, so the different verdict comes from
  // the last level's own rule.
  level.buildIndex = 0;
  EXPECT_TRUE(app::CheckLevel(level, 7).Passes()) << "a first level may take two";
}

// A level whose best single move scores its win percentage, or one under it,
// fills the result bar up to the win mark and then loses: it breaks the rules;
// two under passes.
TEST(CheckLevelsTest, ALevelWhoseBestSingleMoveIsWithinAPointOfTheWinPercentageBreaksTheRules) {
  app::LevelInfo level;
  level.sources = {{"Red", {200, 30, 40, 255}}, {"Blue", {20, 40, 160, 255}}};
  level.target = LevelSearch::Replay(level.sources, {{0, 100, 0}, LevelSearch::MoveFor(1, 40)});
  level.buildIndex = 0;
  level.winPercentage = 90;
  // The best single score is measured first, and the win percentages to try are then set from it,
  // so the test does not depend on the exact score.
  const int best = app::CheckLevel(level, 7).analysis.bestSingleScore;
  ASSERT_LT(best, 90);
  // With a best score of 80, win percentages of 80 and 81 must be reported and 82 must not.
  for (const int above : {0, 1, 2}) {
    SCOPED_TRACE(above);
    level.winPercentage = best + above;
    const app::LevelCheck check = app::CheckLevel(level, 7);
    // Looks for this one problem by its text, so other problems the level may have do not decide
    // the result.
    const bool within = std::any_of(check.problems.begin(), check.problems.end(), [](const std::string& problem) {
      return problem.find("within a point of the win percentage") != std::string::npos;
    });
    EXPECT_EQ(within, above <= 1);
  }
}

// A level stage that fails to load used to leave the one before active, which
// was checked again in its place: the checker said "all winnable".
TEST(CheckLevelsTest, AStageThatDoesNotLoadOrIsNotALevelFailsTheCheck) {
  testing_support::DamagedAssets assets;
  // The two stages fail in different ways. Level2 is no longer valid JSON, so it cannot load;
  // Level5 still parses but has lost its PlateControl, so it loads without being a level. Each
  // must give its own reason.
  assets.Replace("stages/Level2.json", "{", "{,");
  assets.Replace("stages/Level5.json", "\"type\": \"PlateControl\"", "\"type\": \"Transform\"");
  // The failures are expected, so the console log is off until the end of the test.
  platform::Log::SetConsoleEnabled(false);
  {
    const auto engine = assets.MakeEngine();
    const auto checks = app::CheckAllLevels(*engine);
    ASSERT_EQ(checks.size(), 7u);
    EXPECT_EQ(checks[1].level.stage, "Level2");
    EXPECT_EQ(checks[1].unchecked, "did not load");
    EXPECT_FALSE(checks[1].Passes());
    EXPECT_EQ(checks[4].level.stage, "Level5");
    EXPECT_EQ(checks[4].unchecked, "is not a level (it needs a PlateControl and a GameControl)");
    // The other five must still pass: a bad stage neither stops the run nor spoils the stages
    // after it.
    for (size_t i : {0u, 2u, 3u, 5u, 6u}) EXPECT_TRUE(checks[i].Passes()) << checks[i].level.stage;
  }
  app::AppOptions options;
  options.assetsFolder = assets.Folder();
  options.userFolder = assets.UserFolder();
  // One bad level is enough for the command to fail.
  EXPECT_EQ(app::RunCheckLevels(options), 1);
  platform::Log::SetConsoleEnabled(true);
}

// A build list of three of the seven levels was "3 levels, all good".
TEST(CheckLevelsTest, ABuildListThatLeavesLevelsOutFailsNamingEachOne) {
  testing_support::DamagedAssets assets;
  assets.Write("stages/build_list.json", R"({"stages": ["Level1", "Level2", "Level3"]})");
  platform::Log::SetConsoleEnabled(false);
  {
    const auto engine = assets.MakeEngine();
    const auto checks = app::CheckAllLevels(*engine);
    // There are still seven entries, as the checker adds one for each level that the list leaves
    // out.
    ASSERT_EQ(checks.size(), 7u);
    for (size_t i : {0u, 1u, 2u}) EXPECT_TRUE(checks[i].Passes()) << checks[i].level.stage;
    for (size_t i = 3; i < 7; ++i) {
      EXPECT_FALSE(checks[i].Passes());
      EXPECT_EQ(checks[i].level.buildIndex, static_cast<int>(i));
      // A level left out has no stage name, so it is called by its number counted from one: index
      // 3 is "level 4".
      EXPECT_EQ(checks[i].level.stage, "level " + std::to_string(i + 1));
      EXPECT_EQ(checks[i].unchecked, "is missing: the build list names 3 stages, and the game plays 7 levels");
    }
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
  // The user folder lies inside the temporary one, so a single remove_all at the end clears both.
  options.userFolder = empty / "user";
  // Tries a folder that exists without stages and one that does not exist. The checker and the
  // demo must both return 1 for each.
  for (const std::filesystem::path& folder : {empty, empty / "missing"}) {
    options.assetsFolder = folder;
    EXPECT_EQ(app::RunCheckLevels(options), 1) << folder;
    EXPECT_EQ(app::RunDemo(options), 1) << folder;
  }
  std::filesystem::remove_all(empty);
}

}  // namespace
