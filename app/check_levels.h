// `lipstick check-levels`: reads every level stage of the build list and
// searches the mixes its own tools and brush can reach, to show that each
// level can be won and how.
#pragma once

#include "app/app_options.h"

#include "game/level_search.h"

#include "platform/base/math.h"
#include "platform/base/object_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/stages.h"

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
  LevelAnalysis analysis;
  // Why the stage could not be checked (it did not load, or is not a level);
  // empty when it was.
  std::string unchecked;
  // The rules of a good level that this one breaks, in words; empty if none.
  std::vector<std::string> problems;
  bool Passes() const { return unchecked.empty() && problems.empty(); }
};

// The best single move scores at least this much below the win percentage
// plus one: a move that scores the win percentage itself, or one point under
// it, looks like a win on the result bar and reads as a lie when it loses.
inline constexpr int kSingleMoveMargin = 1;
// At most this share of the two-move mixes may win from the fifth level on,
// unless none does.
inline constexpr double kFewTwoMoveShare = 0.05;
// From this level (1-based) on, a win takes three moves or few two-move mixes win.
inline constexpr int kHardLevelsFrom = 5;

// The components of type T in the stage, in the order the stage made them.
template <class T>
std::vector<T*> StageComponents() {
  std::vector<T*> found;
  for (platform::Object* object : platform::ObjectRegistry::Instance().LiveObjects())
    if (auto* component = dynamic_cast<T*>(object); component != nullptr && component->GetSceneObject()->InStage())
      found.push_back(component);
  return found;
}

// StageComponents<T>() for a look every frame: the components are looked up
// once per stage load (and again while there are none) instead of each time
// among every live object, and those destroyed since are left out.
template <class T>
std::vector<T*> LoadedStageComponents() {
  struct Found {
    int loads = -1;
    std::vector<platform::Ref<T>> components;
  };
  platform::Engine& engine = platform::Engine::Current();
  Found& found = engine.Service<Found>();
  if (found.loads != engine.GetStages().LoadCount() || found.components.empty()) {
    found.loads = engine.GetStages().LoadCount();
    found.components.clear();
    for (T* component : StageComponents<T>()) found.components.emplace_back(component);
  }
  std::vector<T*> alive;
  for (const platform::Ref<T>& component : found.components)
    if (component.Alive()) alive.push_back(component.Get());
  return alive;
}

// The level of the active stage; nullopt when it has no plate or no level controller.
std::optional<LevelInfo> ReadActiveLevel();
// Analyses the level and judges it by the rules of a good level:
// - finishing at once loses, and every single move scores at least two
//   points below winning (kSingleMoveMargin);
// - from the fifth level on a win takes three moves, or few two-move mixes win;
// - the last level takes three moves;
// - some recipe wins even with each move's contact 0.15 s shorter or longer.
LevelCheck CheckLevel(const LevelInfo& level, int levelCount);
// Loads each stage of the build list in turn and checks it. Every stage must
// load, and those at the levels' build indices must be levels, or the check
// says why it could not be made; other stages that are not levels are left out.
// Each of the game's levels that the list leaves out is a check that failed.
std::vector<LevelCheck> CheckAllLevels(platform::Engine& engine);
// "Ruby (plate empty), then Coral for 40 ticks (2.00 s, p 60)".
std::string DescribeRecipe(const LevelInfo& level, const std::vector<MixMove>& recipe);

int RunCheckLevels(const AppOptions& options);

// The mix rules (game/mix_rules.h) as one JSON object, for the level
// generator: `lipstick check-levels --rules`.
std::string MixRulesJson();

}  // namespace app
