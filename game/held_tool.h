// A tool the player holds with a drag. When the level ends while one is
// held (a second finger on the finish button, or a shortcut key), the level
// lets go of it: it ends its drag as a release would and flies home, and the
// pointer's own release later does nothing more.
#pragma once

#include "platform/base/math.h"

#include <optional>

namespace platform {
class Transform;
}

class HeldTool {
 public:
  virtual ~HeldTool() = default;
  // Ends the drag now if the tool is held; nothing otherwise.
  virtual void Release() = 0;

  // Lets go of every held tool of the stage.
  static void ReleaseAll();

  // Drags begun on any tool since the engine started (a hint waits for one).
  static int DragsBegun();

 protected:
  static void NoteDragBegun();
};

// The world point under the pointer at the given depth from the main
// camera; nothing without a main camera.
std::optional<platform::Vector3> PointerWorldPoint(float depth);
// Ends the tweens that act on a transform and its components: a tool picked
// up again on its way home stops flying there.
void StopTweens(platform::Transform* transform);
