/*
 * Searches a level's possible mixes by brute force, using the same commit and score rules as play.
 * Analyse first scores single colours and two-move mixes, then explores reachable colours move by
 * move for the fewest moves that win, and last looks for a recipe that still wins when its timing
 * is off. The steps fill one LevelAnalysis and share the small scoring lambdas at the top.
 */
#include "game/level_search.h"

#include "game/mix_rules.h"

#include <algorithm>
#include <unordered_set>

namespace {

// The mixed colour after a move from `mixed`.
platform::Color32 After(platform::Color32 mixed, const MixSource& source, float proportion) {
  return MixRules::Commit(mixed, source.color, source.isBrush, proportion);
}

constexpr platform::Color32 kEmptyPlate{255, 255, 255, 0};

}  // namespace

platform::Color32 LevelSearch::Replay(const std::vector<MixSource>& sources, const std::vector<MixMove>& recipe) {
  platform::Color32 mixed = kEmptyPlate;
  // Each move's source must be a valid index into `sources`.
  for (const MixMove& move : recipe) mixed = After(mixed, sources[static_cast<size_t>(move.source)], move.proportion);
  return mixed;
}

MixMove LevelSearch::MoveFor(int source, int ticks) {
  // 30 ticks give a share of 70; 60 ticks stay at the floor of 50, though the move keeps its 60
  // ticks.
  return {source, MixRules::ProportionAfter(ticks), std::max(0, ticks)};
}

LevelAnalysis LevelSearch::Analyse(const std::vector<MixSource>& sources, platform::Color32 target, int winPercentage) {
  const platform::Color32 empty = kEmptyPlate;
  auto scoreOf = [&](platform::Color32 mixed) { return MixRules::Score(mixed, target); };
  // Strictly above: a score equal to the percentage does not win.
  auto wins = [&](platform::Color32 mixed) { return scoreOf(mixed) > winPercentage; };
  const auto after = After;
  // The shares a move of the source can commit at onto a coloured plate.
  auto highestShare = [](const MixSource& source) {
    return source.isBrush ? MixRules::kStartProportion : MixRules::kHighestCommitProportion;
  };

  LevelAnalysis analysis;
  analysis.emptyScore = scoreOf(empty);
  // Scores start at 0, so -1 lets the first source win the comparison even with a score of 0; on a
  // tie the earlier source stays.
  analysis.bestSingleScore = -1;
  for (size_t s = 0; s < sources.size(); ++s) {
    const int score = scoreOf(sources[s].color);
    if (score > analysis.bestSingleScore) {
      analysis.bestSingleScore = score;
      analysis.bestSingleSource = static_cast<int>(s);
    }
  }
  // Without sources the -1 must not leak out as a score.
  if (analysis.bestSingleSource < 0) analysis.bestSingleScore = 0;

  // Two-move mixes, every first colour with every second source at every
  // proportion it can commit at.
  int twoMoves = 0;
  int twoMoveWins = 0;
  // The first colour stands for the plate after move one. A tool as second source adds 25 mixes
  // (shares 50 to 74) and a brush 51 (50 to 100), so brushes weigh more in the share of wins.
  for (const MixSource& first : sources)
    for (const MixSource& second : sources)
      for (int p = MixRules::kFloorProportion; p <= highestShare(second); ++p) {
        ++twoMoves;
        twoMoveWins += wins(after(first.color, second, static_cast<float>(p))) ? 1 : 0;
      }
  analysis.twoMoveWinShare = twoMoves > 0 ? static_cast<double>(twoMoveWins) / twoMoves : 0;

  // The fewest moves: the colours reachable in one, two and three moves.
  std::vector<platform::Color32> frontier{empty};
  std::unordered_set<std::uint32_t> seen{empty.Packed()};
  // A breadth-first search: each round holds the colours first reached in `depth` moves, so the
  // first round with a win gives the fewest moves.
  for (int depth = 1; depth <= kMaxMoves && analysis.fewestMovesToWin == 0 && !frontier.empty(); ++depth) {
    std::vector<platform::Color32> next;
    for (const platform::Color32 mixed : frontier) {
      // On the empty plate every share puts the same colour down.
      const bool emptyPlate = MixRules::IsEmpty(mixed);
      for (const MixSource& source : sources)
        for (int p = MixRules::kFloorProportion; p <= (emptyPlate ? MixRules::kFloorProportion : highestShare(source));
             ++p) {
          const platform::Color32 reached = after(mixed, source, static_cast<float>(p));
          // A colour reached before leads to nothing new; dropping it keeps the frontier from
          // growing with every path to the same mix.
          if (!seen.insert(reached.Packed()).second) continue;
          if (wins(reached)) analysis.fewestMovesToWin = depth;
          next.push_back(reached);
        }
    }
    frontier = std::move(next);
  }

  // The playable recipe: a first colour, then up to two moves of a whole
  // number of ticks, whose every timing within the tolerance wins.
  std::vector<MixMove> choices;
  for (size_t s = 0; s < sources.size(); ++s)
    for (int ticks = sources[s].isBrush ? kToleranceTicks : MixRules::kCommitTicks + kToleranceTicks;
         ticks <= MixRules::kFloorTicks + kToleranceTicks; ++ticks)
      choices.push_back(MoveFor(static_cast<int>(s), ticks));
  auto worstOf = [&](const std::vector<MixMove>& recipe) {
    int worst = 99;
    // Every combination of -kToleranceTicks..+kToleranceTicks on the moves
    // after the first (which puts its colour down whatever the contact).
    const int span = 2 * kToleranceTicks + 1;
    int combinations = 1;
    for (size_t i = 1; i < recipe.size(); ++i) combinations *= span;
    // Stops at the first timing that fails, so a result at or below the win percentage only says
    // that the recipe is not playable; above it, the result is the true worst.
    for (int c = 0; c < combinations && worst > winPercentage; ++c) {
      platform::Color32 mixed =
          after(empty, sources[static_cast<size_t>(recipe[0].source)], MixRules::kStartProportion);
      // Reads `c` as a number in base 7, one digit per move after the first. In a three-move
      // recipe c = 10 has the digits 3 and 1, which shift the second move by 0 ticks and the third
      // by -2.
      for (int i = 1, rest = c; i < static_cast<int>(recipe.size()); ++i, rest /= span) {
        const MixMove& move = recipe[static_cast<size_t>(i)];
        const MixMove varied = MoveFor(move.source, move.ticks + rest % span - kToleranceTicks);
        mixed = after(mixed, sources[static_cast<size_t>(move.source)], varied.proportion);
      }
      worst = std::min(worst, scoreOf(mixed));
    }
    return worst;
  };
  auto consider = [&](const std::vector<MixMove>& recipe) {
    const int score = scoreOf(Replay(sources, recipe));
    // One replay at the recipe's own timing rules out most failures before the up to 49 variations
    // are tried.
    if (score <= winPercentage) return;
    const int worst = worstOf(recipe);
    if (worst <= winPercentage) return;
    auto totalTicks = [](const std::vector<MixMove>& r) {
      int total = 0;
      for (const MixMove& m : r) total += m.ticks;
      return total;
    };
    // The better worst case wins; on a tie the recipe with less contact time does, and on a full
    // tie the one found first stays.
    const bool better = analysis.recipe.empty() || worst > analysis.recipeWorstScore ||
                        (worst == analysis.recipeWorstScore && totalTicks(recipe) < totalTicks(analysis.recipe));
    if (!better) return;
    analysis.recipe = recipe;
    analysis.recipeScore = score;
    analysis.recipeWorstScore = worst;
  };
  // Every recipe of one length is compared before the loop ends, and a longer one is tried only if
  // none of that length was playable.
  for (int length = 1; length <= kMaxMoves && analysis.recipe.empty(); ++length) {
    for (size_t s = 0; s < sources.size(); ++s) {
      // The first move lands on the empty plate, where the share does not matter, so it carries 0
      // ticks and adds nothing to the total.
      std::vector<MixMove> recipe{{static_cast<int>(s), MixRules::kStartProportion, 0}};
      if (length == 1) consider(recipe);
      for (const MixMove& second : choices) {
        if (length < 2) break;
        // Cuts the recipe back to its first move, dropping what the previous pass appended.
        recipe.resize(1);
        recipe.push_back(second);
        if (length == 2) {
          consider(recipe);
          continue;
        }
        for (const MixMove& third : choices) {
          recipe.resize(2);
          recipe.push_back(third);
          consider(recipe);
        }
      }
    }
  }
  return analysis;
}
