// The search for the best reachable mix of a level.
#include "game/level_search.h"
#include "game/color_blend.h"
#include "game/plate_control.h"

#include <gtest/gtest.h>

using platform::Color32;

namespace {

TEST(LevelSearch, ASingleToolThatIsTheTargetScores99InOneMove) {
  const std::vector<MixSource> tools = {{"red", {200, 30, 40, 255}}, {"blue", {20, 40, 200, 255}}};
  const MixResult result = LevelSearch::Best(tools, {200, 30, 40, 255});
  EXPECT_EQ(result.bestScore, 99);
  ASSERT_EQ(result.recipe.size(), 1u);
  EXPECT_EQ(result.recipe[0].source, 0);
}

TEST(LevelSearch, TheRecipeReplaysToTheReportedMixAndScore) {
  const std::vector<MixSource> tools = {{"red", {200, 30, 40, 255}}, {"blue", {20, 40, 160, 255}}};
  const Color32 target = ColorBlend::Blend({20, 40, 160, 255}, {200, 30, 40, 255}, 60);
  const MixResult result = LevelSearch::Best(tools, target);
  EXPECT_EQ(result.bestScore, 99);
  EXPECT_EQ(LevelSearch::Replay(tools, result.recipe), result.mixed);
  for (const MixMove& move : result.recipe) {
    if (move.ticks == 0) continue;
    EXPECT_GE(move.ticks, 26) << "a tool commits only below proportion 75";
    EXPECT_EQ(LevelSearch::TicksFor(move.proportion), move.ticks);
  }
}

TEST(LevelSearch, OnlyTheBrushReachesProportionsAbove74) {
  const Color32 base{100, 100, 100, 255};
  const Color32 target = ColorBlend::Blend({200, 0, 0, 255}, base, 90);
  const std::vector<MixSource> withTool = {{"grey", base}, {"red", {200, 0, 0, 255}}};
  const std::vector<MixSource> withBrush = {{"grey", base}, {"red brush", {200, 0, 0, 255}, true}};
  EXPECT_EQ(LevelSearch::Best(withBrush, target, 2).bestScore, 99);
  EXPECT_LT(LevelSearch::Best(withTool, target, 2).bestScore, 99);
}

}  // namespace
