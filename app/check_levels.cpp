/*
 * Judges stages by what their own components offer. RunCheckLevels builds the engine,
 * CheckAllLevels loads the build list's stages one after another, ReadActiveLevel turns the stage
 * just loaded into plain data, and CheckLevel runs LevelSearch on that data and puts what it
 * dislikes into words. ReadActiveLevel looks at whatever stage is active, so it has to follow a
 * load that is known to have worked. A stage with nothing to analyse still gets a LevelCheck,
 * whose unchecked text makes it fail. The table is printed after all loading is over, from the
 * collected checks alone.
 */
#include "app/check_levels.h"

#include "app/stop_signal.h"

#include "game/game_control.h"
#include "game/level_ui.h"
#include "game/mix_rules.h"
#include "game/plate_control.h"
#include "game/ray_point.h"
#include "game/tool_control.h"

#include "platform/base/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/stages.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

namespace app {

namespace {

// A paint tick or a brush stamp comes every 0.05 s of contact.
constexpr double kTickSeconds = 0.05;

// The brush's ray leaves from a tip inside the object that the player presses.
std::string BrushName(const RayPoint& brush) {
  // A brush without a parent goes by its own name.
  const platform::Transform* parent = brush.GetTransform()->Parent();
  return (parent != nullptr ? parent->GetSceneObject() : brush.GetSceneObject())->Name();
}

}  // namespace

std::optional<LevelInfo> ReadActiveLevel() {
  const auto plates = StageComponents<PlateControl>();
  const auto controls = StageComponents<GameControl>();
  // With several plates or controllers the first of each counts; the demo drags to the first plate
  // as well.
  if (plates.empty() || controls.empty()) return std::nullopt;
  LevelInfo level;
  level.buildIndex = platform::Stages::Current().ActiveBuildIndex();
  level.stage = platform::Stages::Current().ActiveName();
  level.target = plates.front()->m_needColorThisLevel;
  level.winPercentage = controls.front()->winPercentage;
  // Tools go in before brushes because MixMove::source is an index into this list, and the demo
  // maps it back the same way: with 4 tools, source 5 is the second brush. Changing the order here
  // means changing LevelPlayer::PlayMoveOrThrow too.
  for (ToolControl* tool : StageComponents<ToolControl>())
    level.sources.push_back({tool->GetSceneObject()->Name(), tool->lipstickColor32, false});
  for (RayPoint* brush : StageComponents<RayPoint>())
    level.sources.push_back({BrushName(*brush), brush->color32, true});
  return level;
}

LevelCheck CheckLevel(const LevelInfo& level, int levelCount) {
  LevelCheck check{level, LevelSearch::Analyse(level.sources, level.target, level.winPercentage), {}, {}};
  const LevelAnalysis& a = check.analysis;
  const int number = level.buildIndex + 1;
  const int win = level.winPercentage;
  auto problem = [&](std::string text) { check.problems.push_back(std::move(text)); };
  // A win needs more than the percentage: at 80, an empty plate that scores 80 still loses and
  // passes, while 81 is a problem.
  if (a.emptyScore > win) problem(fmt::format("finishing at once wins ({})", a.emptyScore));
  // With a win percentage of 80 and a margin of 1, a best single move of 78 passes, 79 and 80 are
  // reported as too close, and 81 as a win. A negative source means there is no single move, and
  // must be ruled out before it is used as an index.
  if (a.bestSingleSource >= 0 && a.bestSingleScore >= win - kSingleMoveMargin) {
    const std::string& name = level.sources[static_cast<size_t>(a.bestSingleSource)].name;
    problem(a.bestSingleScore > win ? fmt::format("one move wins ({}, {})", name, a.bestSingleScore)
                                    : fmt::format("one move comes within a point of the win percentage ({}, {} "
                                                  "against {})",
                                                  name, a.bestSingleScore, win));
  }
  // A count of zero or less is not a win in few moves; 1 and 2 are.
  const bool twoMovesWin = a.fewestMovesToWin > 0 && a.fewestMovesToWin < 3;
  // The share is a fraction: exactly 0.05 passes, while 0.062 is reported as 6.2%. Level 5, the
  // first one tested, has build index 4.
  if (number >= kHardLevelsFrom && twoMovesWin && a.twoMoveWinShare > kFewTwoMoveShare)
    problem(fmt::format("{:.1f}% of the two-move mixes win", a.twoMoveWinShare * 100));
  // The last level gets no allowance for a small share: a single winning two-move mix is enough to
  // break this rule.
  if (number == levelCount && twoMovesWin) problem(fmt::format("{} moves win", a.fewestMovesToWin));
  if (a.recipe.empty()) problem("no recipe wins with its timing 0.15 s either way");
  return check;
}

// Gives exactly one entry for each build index below LevelUI::kLevelCount, whether the stage was
// checked, failed or is absent, and further entries for later stages that are levels or do not
// load. A stop signal leaves by exception, and the checks made so far are dropped.
std::vector<LevelCheck> CheckAllLevels(platform::Engine& engine) {
  std::vector<LevelCheck> checks;
  auto& stages = engine.GetStages();
  for (int index = 0; index < stages.StageCount(); ++index) {
    StopSignal::ThrowIfReceived();
    const std::string& name = stages.BuildList()[static_cast<size_t>(index)];
    const int loads = stages.LoadCount();
    stages.Load(index);
    // A stage that fails to load leaves the previous one active: never check that again in its place.
    const bool loaded = stages.LoadCount() > loads && stages.ActiveName() == name;
    const auto level = loaded ? ReadActiveLevel() : std::nullopt;
    if (level) {
      // A level beyond the game's last one is judged too, but its number differs from kLevelCount,
      // so the rule for the last level does not apply to it.
      checks.push_back(CheckLevel(*level, LevelUI::kLevelCount));
      continue;
    }
    // The game plays the first build indices as its levels; the stages after them may be anything.
    if (loaded && index >= LevelUI::kLevelCount) continue;
    LevelCheck failed;
    failed.level.buildIndex = index;
    // The name comes from the build list, since the active stage may still be the one before.
    failed.level.stage = name;
    failed.unchecked = loaded ? "is not a level (it needs a PlateControl and a GameControl)" : "did not load";
    checks.push_back(std::move(failed));
  }
  // The game plays its levels by build index: a list that stops short leaves levels out.
  for (int index = stages.StageCount(); index < LevelUI::kLevelCount; ++index) {
    LevelCheck missing;
    missing.level.buildIndex = index;
    missing.level.stage = fmt::format("level {}", index + 1);
    missing.unchecked = fmt::format("is missing: the build list names {} stages, and the game plays {} levels",
                                    stages.StageCount(), LevelUI::kLevelCount);
    checks.push_back(std::move(missing));
  }
  return checks;
}

// The sources are looked up by index, so the recipe must come from the analysis of this same
// level. The first move has no duration, because on an empty plate any stroke puts the colour
// down. An empty recipe gives an empty text.
std::string DescribeRecipe(const LevelInfo& level, const std::vector<MixMove>& recipe) {
  std::string text;
  for (size_t i = 0; i < recipe.size(); ++i) {
    const MixMove& move = recipe[i];
    const MixSource& source = level.sources[static_cast<size_t>(move.source)];
    if (i > 0) text += ", then ";
    if (i == 0) {
      text += fmt::format("{} (plate empty)", source.name);
    } else {
      // 12 ticks read as 0.60 s; the proportion loses its fraction, so 59.9 shows as 59.
      text += fmt::format("{} for {} {} ({:.2f} s, p {})", source.name, move.ticks, source.isBrush ? "stamps" : "ticks",
                          move.ticks * kTickSeconds, static_cast<int>(move.proportion));
    }
  }
  return text;
}

namespace {
// The float's shortest decimal form, as the source writes it (0.05, not 0.0500000007).
double Decimal(float value) { return std::stod(fmt::format("{}", value)); }
}  // namespace

std::string MixRulesJson() {
  // A list made up of pairs that start with a string becomes a JSON object, and the ordered type
  // keeps the keys in the order written here.
  const nlohmann::ordered_json rules = {
      {"firstTickSeconds", Decimal(MixRules::kFirstTickSeconds)},
      {"tickSeconds", Decimal(MixRules::kTickSeconds)},
      {"brushFirstStampSeconds", Decimal(MixRules::kBrushFirstStampSeconds)},
      {"brushStampSeconds", Decimal(MixRules::kBrushStampSeconds)},
      {"startProportion", MixRules::kStartProportion},
      {"floorProportion", MixRules::kFloorProportion},
      {"commitBelowProportion", MixRules::kCommitBelowProportion},
      {"commitTicks", MixRules::kCommitTicks},
      {"scoreDivisor", MixRules::kScoreDivisor},
      {"toleranceTicks", LevelSearch::kToleranceTicks},
  };
  return rules.dump(2);
}

int RunCheckLevels(const AppOptions& options) {
  // Answered before an engine exists, so the rules can be had without an assets folder.
  if (options.printRules) {
    std::printf("%s\n", MixRulesJson().c_str());
    return 0;
  }
  platform::Engine engine(EngineOptionsFor(options));
  if (!HasStages(engine)) return 1;
  if (!ApplyLanguage(options)) return kUsageError;
  ApplyNoAds(options);
  const std::vector<LevelCheck> checks = CheckAllLevels(engine);
  if (checks.empty()) {
    std::printf("check-levels: the build list has no level stages\n");
    return 1;
  }
  size_t unchecked = 0;
  bool allPass = true;
  std::printf("%-7s %-14s %4s %6s %-22s %6s %7s  %s\n", "level", "target", "win", "empty", "best single", "fewest",
              "2-move", "playable recipe (score, worst with 0.15 s either way)");
  for (const LevelCheck& check : checks) {
    // Such an entry holds a default analysis, whose numbers would read like results, so its row
    // ends with the reason.
    if (!check.unchecked.empty()) {
      std::printf("%-7s %s  <- cannot be checked\n", check.level.stage.c_str(), check.unchecked.c_str());
      allPass = false;
      ++unchecked;
      continue;
    }
    const LevelAnalysis& a = check.analysis;
    const auto& t = check.level.target;
    const std::string target = fmt::format("({},{},{})", t.r, t.g, t.b);
    const std::string single = a.bestSingleSource < 0
                                   ? std::string("-")
                                   : fmt::format("{} {}", a.bestSingleScore,
                                                 check.level.sources[static_cast<size_t>(a.bestSingleSource)].name);
    const std::string recipe = a.recipe.empty()
                                   ? std::string("none")
                                   : fmt::format("{} -> {} (worst {})", DescribeRecipe(check.level, a.recipe),
                                                 a.recipeScore, a.recipeWorstScore);
    std::printf("%-7s %-14s %4d %6d %-22s %6d %6.1f%%  %s\n", check.level.stage.c_str(), target.c_str(),
                check.level.winPercentage, a.emptyScore, single.c_str(), a.fewestMovesToWin, a.twoMoveWinShare * 100,
                recipe.c_str());
    for (const std::string& problem : check.problems) std::printf("        ^ %s\n", problem.c_str());
    allPass = allPass && check.Passes();
  }
  // Stages that could not be checked take over the last line, even when others break rules; those
  // show in the lines under their rows. The total includes levels absent from the build list.
  if (unchecked > 0) {
    std::printf("check-levels: %zu stages, %zu COULD NOT BE CHECKED\n", checks.size(), unchecked);
  } else {
    std::printf("check-levels: %zu levels, %s\n", checks.size(), allPass ? "all good" : "SOME BREAK THE RULES");
  }
  return allPass ? 0 : 1;
}

}  // namespace app
