// Which mixes a level's tools can reach, and how close they come to the
// target: the search behind `lipstick check-levels` and the demo's recipes.
//
// A move commits one colour into the plate by the game's own rules:
// - on an empty plate any tool or brush puts its own colour down;
// - a lipstick tool dragged over a coloured plate for n touching paint ticks
//   commits at proportion max(50, 100 - n) when n >= 26 (proportion < 75);
// - the palette brush commits after s stamps at proportion max(50, 100 - s),
//   with no minimum.
#pragma once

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

struct MixResult {
  int bestScore = 0;
  platform::Color32 mixed;
  std::vector<MixMove> recipe;
};

class LevelSearch {
 public:
  // Breadth-first over plate colours, up to `maxMoves` commits; the shortest
  // recipe of the best score wins.
  static MixResult Best(const std::vector<MixSource>& sources, platform::Color32 target, int maxMoves = 3);
  // Replays a recipe from the empty plate with the game's own code.
  static platform::Color32 Replay(const std::vector<MixSource>& sources, const std::vector<MixMove>& recipe);
  // Touching ticks that give a tool the proportion (26..50 for 74..50).
  static int TicksFor(float proportion) { return 100 - static_cast<int>(proportion); }
};
