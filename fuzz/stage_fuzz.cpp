// The stage loader with one frame: the input is a stage file; it is loaded
// as the active stage (its components wake), one frame runs (they start,
// tick and draw), and an empty stage replaces it.
#include "fuzz_support.h"

#include "game/game_state.h"

#include "platform/scene/stages.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  auto& fuzz = fuzzing::FuzzEngine::Get();
  fuzz.Write("stages/Fuzz.json", fuzzing::Bytes(data, size));
  auto& engine = fuzz.Engine();
  // The level flow reads and writes the game's state; each input starts afresh.
  GameState::Current() = GameState{};
  engine.GetStages().Load("Fuzz");
  engine.RunFrames(1, 1.0f / 60.0f);
  engine.GetStages().Load("Empty");
  // Assets the stage changed at run time (a shared material's colour) are read again.
  fuzz.UnloadAll();
  return 0;
}
