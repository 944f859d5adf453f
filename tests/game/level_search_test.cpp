// What the level analysis finds on small made-up levels: single moves, the
// fewest moves, the share of winning two-move mixes and a recipe that
// forgives a player's timing, or none.
#include "game/level_search.h"
#include "game/color_blend.h"
#include "game/mix_rules.h"

#include <gtest/gtest.h>

#include <string>

using platform::Color32;

namespace {

const Color32 kRed{200, 30, 40, 255};
const Color32 kBlue{20, 40, 160, 255};

struct Case {
  const char* name;
  std::vector<MixSource> sources;
  Color32 target;
  int win;
  int bestSingle;
  int fewestMoves;
  bool playable;
};

TEST(LevelSearch, WhatALevelAsksOfAPlayer) {
  const Color32 redThenBlue = ColorBlend::Blend(kBlue, kRed, 60);
  const Color32 light{250, 240, 230, 255};
  const Color32 dark{10, 10, 10, 255};
  const Color32 brushOnly = ColorBlend::Blend(kRed, kBlue, 90);
  const Case cases[] = {
      {"a tool is the target", {{"red", kRed}, {"blue", kBlue}}, kRed, 90, 99, 1, true},
      {"two moves make it", {{"red", kRed}, {"blue", kBlue}}, redThenBlue, 90, 84, 2, true},
      // Only the brush commits above proportion 74.
      {"the brush's light touch", {{"blue", kBlue}, {"red brush", kRed, true}}, brushOnly, 97, 93, 2, true},
      {"no tool's light touch", {{"blue", kBlue}, {"red", kRed}}, brushOnly, 97, 93, 3, false},
      // Far-apart colours at one exact share: 0.15 s either way loses.
      {"only an exact timing",
       {{"light", light}, {"dark", dark}},
       ColorBlend::Blend(dark, light, 62),
       98,
       58,
       2,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LevelAnalysis a = LevelSearch::Analyse(c.sources, c.target, c.win);
    EXPECT_EQ(a.bestSingleScore, c.bestSingle);
    EXPECT_EQ(a.fewestMovesToWin, c.fewestMoves);
    std::string recipe;
    for (const MixMove& m : a.recipe)
      recipe += " " + c.sources[static_cast<size_t>(m.source)].name + "/" + std::to_string(m.ticks);
    EXPECT_EQ(!a.recipe.empty(), c.playable) << "recipe" << recipe << " worst " << a.recipeWorstScore;
    if (a.recipe.empty()) continue;
    EXPECT_GT(a.recipeWorstScore, c.win);
    EXPECT_GE(a.recipeScore, a.recipeWorstScore);
    EXPECT_LE(a.recipe.size(), static_cast<size_t>(LevelSearch::kMaxMoves));
    EXPECT_GE(a.recipe.size(), static_cast<size_t>(c.fewestMoves));
    // The recipe replays, with the game's own code, to a winning mix.
    EXPECT_EQ(MixRules::Score(LevelSearch::Replay(c.sources, a.recipe), c.target), a.recipeScore);
  }
}

TEST(LevelSearch, TheTwoMoveShareCountsEveryFirstColourSecondSourceAndProportion) {
  // Two tools, 25 proportions each: 2 x 2 x 25 mixes, of which only red
  // then blue at 60 and its neighbours come close to a target made that way.
  const std::vector<MixSource> tools = {{"red", kRed}, {"blue", kBlue}};
  const Color32 target = ColorBlend::Blend(kBlue, kRed, 60);
  const LevelAnalysis a = LevelSearch::Analyse(tools, target, 98);
  EXPECT_GT(a.twoMoveWinShare, 0);
  EXPECT_LE(a.twoMoveWinShare, 5.0 / 100);
  EXPECT_DOUBLE_EQ(LevelSearch::Analyse(tools, target, 99).twoMoveWinShare, 0) << "nothing scores above 99";
}

TEST(LevelSearch, AMoveCommitsByTheGameRules) {
  // A tool under 26 ticks commits nothing on a coloured plate; the brush
  // always does; ticks past 50 stay at the floor of 50.
  const std::vector<MixSource> sources = {{"red", kRed}, {"blue", kBlue}, {"blue brush", kBlue, true}};
  EXPECT_EQ(LevelSearch::Replay(sources, {{0, 100, 0}, LevelSearch::MoveFor(1, 25)}), kRed);
  EXPECT_EQ(LevelSearch::Replay(sources, {{0, 100, 0}, LevelSearch::MoveFor(1, 26)}),
            ColorBlend::Blend(kBlue, kRed, 74));
  EXPECT_EQ(LevelSearch::Replay(sources, {{0, 100, 0}, LevelSearch::MoveFor(2, 3)}),
            ColorBlend::Blend(kBlue, kRed, 97));
  EXPECT_FLOAT_EQ(LevelSearch::MoveFor(0, 80).proportion, 50);
  EXPECT_FLOAT_EQ(LevelSearch::MoveFor(0, -2).proportion, 100);
}

}  // namespace
