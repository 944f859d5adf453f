/*
 * Keeps track of the tool in the player's hand through the engine's GameState: a tool notes when
 * its drag begins and when it is let go, and Holding reads that note back. ReleaseAll does not
 * rely on the note, which remembers only the latest tool; it asks every live tool to release.
 */
#include "game/held_tool.h"

#include "game/game_state.h"

#include "platform/base/object_registry.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"
#include "platform/tween/tween.h"

#include <vector>

int HeldTool::DragsBegun() { return GameState::Current().dragsBegun; }

void HeldTool::NoteDragBegun(platform::Object& tool) {
  GameState& state = GameState::Current();
  ++state.dragsBegun;
  state.heldTool = platform::Ref<platform::Object>(&tool);
}

void HeldTool::NoteLetGo(platform::Object& tool) {
  GameState& state = GameState::Current();
  // With two tools dragged at once the later one is noted, so letting go of the earlier must not
  // clear it.
  if (state.heldTool.Get() == &tool) state.heldTool = {};
}

HeldTool* HeldTool::Holding() {
  const platform::Ref<platform::Object>& held = GameState::Current().heldTool;
  // The noted tool may have been destroyed since, hence the check before the cast.
  return held.Alive() ? dynamic_cast<HeldTool*>(held.Get()) : nullptr;
}

void HeldTool::ReleaseAll() {
  std::vector<platform::Ref<platform::Behaviour>> held;
  for (platform::Object* object : platform::ObjectRegistry::Instance().LiveObjects())
    if (dynamic_cast<HeldTool*>(object) != nullptr) held.emplace_back(dynamic_cast<platform::Behaviour*>(object));
  // A release may make or destroy objects, so each is checked when its turn comes.
  for (const auto& tool : held)
    if (tool) dynamic_cast<HeldTool*>(tool.Get())->Release();
}

std::optional<platform::Vector3> PointerWorldPoint(float depth) {
  using namespace platform;
  const Camera* camera = Camera::Main();
  if (camera == nullptr) return std::nullopt;
  const Vector3 pointer = Input::MousePosition();
  return camera->ScreenToWorldPoint(Vector3{pointer.x, pointer.y, depth});
}

void StopTweens(platform::Transform* transform) {
  if (transform != nullptr) platform::Tween::Cancel(transform->GetSceneObject());
}
