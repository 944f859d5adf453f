#include "game/level_search.h"

#include "game/plate_control.h"

#include <deque>
#include <unordered_map>

namespace {

struct Node {
  platform::Color32 mixed;
  int depth;
};

std::uint32_t Key(platform::Color32 c) { return c.Packed(); }

}  // namespace

platform::Color32 LevelSearch::Replay(const std::vector<MixSource>& sources, const std::vector<MixMove>& recipe) {
  const platform::Color32 savedOld = PlateControl::oldColor();
  const platform::Color32 savedTarget = PlateControl::needColor();
  PlateControl::ResetColors(savedTarget);
  for (const MixMove& move : recipe)
    PlateControl::CommitMix(sources[static_cast<size_t>(move.source)].color, move.proportion);
  const platform::Color32 mixed = PlateControl::oldColor();
  PlateControl::oldColor(savedOld);
  return mixed;
}

MixResult LevelSearch::Best(const std::vector<MixSource>& sources, platform::Color32 target, int maxMoves) {
  const platform::Color32 savedOld = PlateControl::oldColor();
  const platform::Color32 savedTarget = PlateControl::needColor();
  PlateControl::ResetColors(target);
  const platform::Color32 empty = PlateControl::oldColor();

  // How each colour was first reached: its parent colour and the move.
  struct Step {
    std::uint32_t parent;
    MixMove move;
    int depth;
  };
  std::unordered_map<std::uint32_t, Step> reached;
  reached.reserve(1 << 16);
  std::deque<Node> queue{{empty, 0}};
  reached.emplace(Key(empty), Step{Key(empty), {}, 0});
  MixResult best;
  best.bestScore = -1;

  while (!queue.empty()) {
    const Node node = queue.front();
    queue.pop_front();
    PlateControl::oldColor(node.mixed);
    const bool empty_plate = PlateControl::IsEmpty();
    if (node.depth > 0 && !empty_plate) {
      const int score = PlateControl::PercentageCompletion();
      if (score > best.bestScore) {
        best.bestScore = score;
        best.mixed = node.mixed;
      }
    }
    if (node.depth == maxMoves) continue;
    for (size_t s = 0; s < sources.size(); ++s) {
      const MixSource& source = sources[s];
      // On an empty plate every proportion gives the colour itself.
      const int lowest = 50;
      const int highest = empty_plate ? 50 : (source.isBrush ? 100 : 74);
      for (int p = highest; p >= lowest; --p) {
        PlateControl::oldColor(node.mixed);
        PlateControl::CommitMix(source.color, static_cast<float>(p));
        const platform::Color32 next = PlateControl::oldColor();
        if (reached.contains(Key(next))) continue;
        const int ticks = empty_plate ? 0 : 100 - p;
        reached.emplace(Key(next),
                        Step{Key(node.mixed), {static_cast<int>(s), static_cast<float>(p), ticks}, node.depth + 1});
        queue.push_back({next, node.depth + 1});
      }
    }
  }

  if (best.bestScore >= 0) {
    for (std::uint32_t at = Key(best.mixed); at != Key(empty);) {
      const Step& step = reached.at(at);
      best.recipe.insert(best.recipe.begin(), step.move);
      at = step.parent;
    }
  } else {
    best.bestScore = 0;
  }
  PlateControl::ResetColors(savedTarget);
  PlateControl::oldColor(savedOld);
  return best;
}
