// `lipstick check-levels`: reads every level stage of the build list and
// searches the mixes its own tools and brush can reach, to show that each
// level can be won and how.
#pragma once

#include "app/app_options.h"

#include "game/level_search.h"

#include "platform/base/math.h"
#include "platform/base/object_registry.h"
#include "platform/scene/scene.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {
class Engine;
}

namespace app {

// What a level stage offers and asks for, read from its components.
struct LevelInfo {
  int buildIndex = -1;
  std::string stage;
  platform::Color32 target;
  int winPercentage = 0;
  // The lipstick tools in stage order, then the palette brushes.
  std::vector<MixSource> sources;
};

struct LevelCheck {
  LevelInfo level;
  MixResult best;
  // Why the stage could not be checked (it did not load, or is not a level);
  // empty when it was.
  std::string problem;
  int Margin() const { return best.bestScore - level.winPercentage; }
  // Won only when the stage was checked and its score is strictly greater
  // than the win percentage.
  bool Winnable() const { return problem.empty() && Margin() > 0; }
};

// The components of type T in the stage, in the order the stage made them.
template <class T>
std::vector<T*> StageComponents() {
  std::vector<T*> found;
  for (platform::Object* object : platform::ObjectRegistry::Instance().LiveObjects())
    if (auto* component = dynamic_cast<T*>(object); component != nullptr && component->GetSceneObject()->InStage())
      found.push_back(component);
  return found;
}

// The level of the active stage; nullopt when it has no plate or no level controller.
std::optional<LevelInfo> ReadActiveLevel();
// The best mix of up to `maxMoves` commits for the level.
LevelCheck CheckLevel(const LevelInfo& level, int maxMoves = 3);
// Loads each stage of the build list in turn and checks it. Every stage must
// load, and those at the levels' build indices must be levels, or the check
// carries the problem; other stages that are not levels are left out.
std::vector<LevelCheck> CheckAllLevels(platform::Engine& engine);
// "Ruby (plate empty), then Coral for 40 ticks (p 60)".
std::string DescribeRecipe(const LevelCheck& check);

int RunCheckLevels(const AppOptions& options);

}  // namespace app
