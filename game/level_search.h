// Which mixes a level's tools can reach, and how close they come to the
// target: the search behind `lipstick check-levels` and the demo's recipes.
//
// A move commits one colour into the plate by the game's own rules
// (game/mix_rules.h): on an empty plate any tool or brush puts its own colour
// down; a lipstick tool dragged over a coloured plate for n touching paint
// ticks commits at MixRules::ProportionAfter(n) from MixRules::kCommitTicks
// ticks on, and nothing for fewer; the palette brush commits after s stamps at
// ProportionAfter(s), with no minimum. Ticks and stamps come every
// MixRules::kTickSeconds of contact, so a person's timing is a few ticks
// either way: a recipe counts as playable when every combination of its
// moves' ticks within kToleranceTicks of its own still wins.
#pragma once

#include "game/mix_rules.h"

#include "platform/base/math.h"

#include <string>
#include <vector>

struct MixSource {
  std::string name;
  platform::Color32 color;
  bool isBrush = false;  // the palette brush: any proportion 50..100
};

struct MixMove {
  int source = 0;  // index into the sources
  float proportion = 100;
  int ticks = 0;  // touching ticks (tools) or stamps (brush) that give it
};

// What a level asks of a player, worked out with the game's own blend and score.
struct LevelAnalysis {
  // Finishing at once, on the empty plate.
  int emptyScore = 0;
  // The best single move: one tool or the brush on the empty plate.
  int bestSingleScore = 0;
  int bestSingleSource = -1;
  // The fewest moves whose mix wins, up to LevelSearch::kMaxMoves; 0 if none.
  int fewestMovesToWin = 0;
  // Share of the two-move mixes (a first colour, then any source at any of
  // its proportions) that win.
  double twoMoveWinShare = 0;
  // The shortest playable recipe (the one whose worst timing scores best);
  // empty if there is none.
  std::vector<MixMove> recipe;
  int recipeScore = 0;
  int recipeWorstScore = 0;
};

class LevelSearch {
 public:
  static constexpr int kMaxMoves = 3;
  // 0.15 s of contact at one tick every 0.05 s.
  static constexpr int kToleranceTicks = 3;

  // The level's figures for a win percentage (a win is a score above it).
  static LevelAnalysis Analyse(const std::vector<MixSource>& sources, platform::Color32 target, int winPercentage);
  // Replays a recipe from the empty plate with the game's own code.
  static platform::Color32 Replay(const std::vector<MixSource>& sources, const std::vector<MixMove>& recipe);
  // Touching ticks that give a tool the proportion (26..50 for 74..50).
  static int TicksFor(float proportion) { return MixRules::kStartProportion - static_cast<int>(proportion); }
  // The move that `ticks` of contact make with the source.
  static MixMove MoveFor(int source, int ticks);
};
