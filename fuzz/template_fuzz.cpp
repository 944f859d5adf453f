// Object templates: the input is a template file; it is loaded from the
// resource folder as the game loads one (its references to other resources,
// itself among them, resolved), cloned into an empty stage twice (the clones
// wake and start, and one frame runs), and everything is unloaded again.
#include "fuzz_support.h"

#include "game/game_state.h"

#include "platform/scene/clone.h"
#include "platform/scene/stages.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  auto& fuzz = fuzzing::FuzzEngine::Get();
  fuzz.Write("resources/fuzz/input.template.json", fuzzing::Bytes(data, size));
  auto& engine = fuzz.Engine();
  GameState::Current() = GameState{};
  engine.GetStages().Load("Empty");
  if (const auto* original = engine.GetResources().Load<platform::SceneObject>("fuzz/input")) {
    platform::Instantiate(original);
    platform::Instantiate(original, nullptr, true);
    engine.RunFrames(1, 1.0f / 60.0f);
  }
  engine.GetStages().Load("Empty");
  fuzz.UnloadAll();
  return 0;
}
