// A tool the player holds with a drag. When the level ends while one is
// held (a second finger on the finish button, or a shortcut key), the level
// lets go of it: it ends its drag as a release would and flies home, and the
// pointer's own release later does nothing more.
#pragma once

#include "platform/base/math.h"

#include <optional>

namespace platform {
class Object;
class Transform;
}  // namespace platform

// What the player sees of a stroke while the tool is held.
struct StrokeView {
  // Where paint lands, and whether that is on the plate.
  platform::Vector3 aim;
  bool onPlate = false;
  // The tool's place on the screen to show its progress by (its top).
  platform::Vector3 top;
  // The stroke's way, from 0 to 1, to the point where it counts (its colour
  // goes into the mix when the tool is let go); nothing for a stroke that
  // always counts.
  std::optional<float> progress;
};

class HeldTool {
 public:
  virtual ~HeldTool() = default;
  // Ends the drag now if the tool is held; nothing otherwise.
  virtual void Release() = 0;
  // The stroke of the tool while it is held; nothing otherwise.
  virtual std::optional<StrokeView> Stroke() const = 0;

  // Lets go of every held tool of the stage.
  static void ReleaseAll();
  // The tool held now, or nullptr.
  static HeldTool* Holding();

  // Drags begun on any tool since the engine started (a hint waits for one).
  static int DragsBegun();

 protected:
  // A drag of `tool` (this) began, or it was let go.
  static void NoteDragBegun(platform::Object& tool);
  static void NoteLetGo(platform::Object& tool);
};

// The world point under the pointer at the given depth from the main
// camera; nothing without a main camera.
std::optional<platform::Vector3> PointerWorldPoint(float depth);
// Ends the tweens that act on a transform and its components: a tool picked
// up again on its way home stops flying there.
void StopTweens(platform::Transform* transform);
