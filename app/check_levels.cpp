#include "app/check_levels.h"

#include "game/game_control.h"
#include "game/level_ui.h"
#include "game/plate_control.h"
#include "game/ray_point.h"
#include "game/tool_control.h"

#include "platform/base/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/stages.h"

#include <fmt/format.h>

#include <cstdio>

namespace app {

namespace {

// The brush's ray leaves from a tip inside the object that the player presses.
std::string BrushName(const RayPoint& brush) {
  const platform::Transform* parent = brush.GetTransform()->Parent();
  return (parent != nullptr ? parent->GetSceneObject() : brush.GetSceneObject())->Name();
}

}  // namespace

std::optional<LevelInfo> ReadActiveLevel() {
  const auto plates = StageComponents<PlateControl>();
  const auto controls = StageComponents<GameControl>();
  if (plates.empty() || controls.empty()) return std::nullopt;
  LevelInfo level;
  level.buildIndex = platform::Stages::Current().ActiveBuildIndex();
  level.stage = platform::Stages::Current().ActiveName();
  level.target = plates.front()->m_needColorThisLevel;
  level.winPercentage = controls.front()->winPercentage;
  for (ToolControl* tool : StageComponents<ToolControl>())
    level.sources.push_back({tool->GetSceneObject()->Name(), tool->lipstickColor32, false});
  for (RayPoint* brush : StageComponents<RayPoint>())
    level.sources.push_back({BrushName(*brush), brush->color32, true});
  return level;
}

LevelCheck CheckLevel(const LevelInfo& level, int maxMoves) {
  return {level, LevelSearch::Best(level.sources, level.target, maxMoves), {}};
}

std::vector<LevelCheck> CheckAllLevels(platform::Engine& engine) {
  std::vector<LevelCheck> checks;
  auto& stages = engine.GetStages();
  for (int index = 0; index < stages.StageCount(); ++index) {
    const std::string& name = stages.BuildList()[static_cast<size_t>(index)];
    const int loads = stages.LoadCount();
    stages.Load(index);
    // A stage that fails to load leaves the previous one active: never check that again in its place.
    const bool loaded = stages.LoadCount() > loads && stages.ActiveName() == name;
    const auto level = loaded ? ReadActiveLevel() : std::nullopt;
    if (level) {
      checks.push_back(CheckLevel(*level));
      continue;
    }
    // The game plays the first build indices as its levels; the stages after them may be anything.
    if (loaded && index >= LevelUI::kLevelCount) continue;
    LevelCheck failed;
    failed.level.buildIndex = index;
    failed.level.stage = name;
    failed.problem = loaded ? "is not a level (it needs a PlateControl and a GameControl)" : "did not load";
    checks.push_back(std::move(failed));
  }
  return checks;
}

std::string DescribeRecipe(const LevelCheck& check) {
  std::string text;
  for (size_t i = 0; i < check.best.recipe.size(); ++i) {
    const MixMove& move = check.best.recipe[i];
    const MixSource& source = check.level.sources[static_cast<size_t>(move.source)];
    if (i > 0) text += ", then ";
    // The search puts a colour onto the empty plate at proportion 50 with no ticks.
    if (move.ticks == 0 && move.proportion < 100) {
      text += fmt::format("{} (plate empty)", source.name);
    } else {
      text += fmt::format("{} for {} {} (p {})", source.name, move.ticks, source.isBrush ? "stamps" : "ticks",
                          static_cast<int>(move.proportion));
    }
  }
  return text;
}

int RunCheckLevels(const AppOptions& options) {
  platform::Engine engine(EngineOptionsFor(options));
  if (!HasStages(engine)) return 1;
  const std::vector<LevelCheck> checks = CheckAllLevels(engine);
  if (checks.empty()) {
    std::printf("check-levels: the build list has no stages\n");
    return 1;
  }
  bool allWinnable = true;
  size_t unchecked = 0;
  std::printf("%-8s %-15s %5s %5s %6s  %s\n", "level", "target", "best", "win", "margin", "recipe");
  for (const LevelCheck& check : checks) {
    if (!check.problem.empty()) {
      std::printf("%-8s %s  <- cannot be checked\n", check.level.stage.c_str(), check.problem.c_str());
      allWinnable = false;
      ++unchecked;
      continue;
    }
    const auto& t = check.level.target;
    const std::string target = fmt::format("({},{},{})", t.r, t.g, t.b);
    std::printf("%-8s %-15s %5d %5d %+6d  %s%s\n", check.level.stage.c_str(), target.c_str(), check.best.bestScore,
                check.level.winPercentage, check.Margin(), DescribeRecipe(check).c_str(),
                check.Winnable() ? "" : "  <- cannot be won");
    allWinnable = allWinnable && check.Winnable();
  }
  if (unchecked > 0) {
    std::printf("check-levels: %zu stages, %zu COULD NOT BE CHECKED\n", checks.size(), unchecked);
  } else {
    std::printf("check-levels: %zu levels, %s\n", checks.size(), allWinnable ? "all winnable" : "SOME CANNOT BE WON");
  }
  return allWinnable ? 0 : 1;
}

}  // namespace app
