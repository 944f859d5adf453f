// Pointer work of tests on the game's stages: where a world point shows on
// the screen through the main camera, and a pointer event stepped.
#pragma once

#include "platform/base/math.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/scene/engine.h"

namespace testing_support {

inline platform::Vector2 OnScreen(platform::Vector3 world) {
  const platform::Vector3 s = platform::Camera::Main()->WorldToScreenPoint(world);
  return {s.x, s.y};
}

// Queues `event` and steps the one frame (1/60 s) that reads it.
inline void StepPointer(platform::Engine& engine, const platform::InputEvent& event) {
  platform::Input::Queue(event);
  engine.RunFrames(1, 1.0f / 60);
}

}  // namespace testing_support
