// Where a held tool paints. The player aims with the pointer: paint lands on
// the plate under it. The tool itself is held a little above the pointer on
// the screen, so that a finger on a phone does not hide it, and its paint ray
// runs from its tip to the point aimed at.
#pragma once

#include "platform/base/math.h"

#include <optional>

namespace platform {
class Transform;
}

namespace ToolAim {

// How far above the pointer a held tool's tip shows, as a share of the
// screen's width (about a fingertip: 65 px on a 720 px wide screen).
inline constexpr float kTipAbovePointer = 0.09f;

struct Aim {
  platform::Vector3 point;
  // The point lies on a surface (the plate); otherwise it is where the
  // pointer's ray meets the table's plane, and paint lands nowhere.
  bool onSurface = false;
};

// The point aimed at now: the nearest surface under the pointer that is not
// a tool, else the pointer's ray on the horizontal plane at `tableHeight`;
// nothing without a main camera or when the ray runs away from that plane.
std::optional<Aim> PointerAim(float tableHeight);

// Moves `tool`, keeping its pose, so that `tip` (a part of it) shows
// kTipAbovePointer above the pointer at the depth `tipDepth` from the camera.
void HoldAbovePointer(platform::Transform& tool, const platform::Transform& tip, float tipDepth);

// Turns `tip` so that its forward direction, its paint ray, runs to `aim`.
void PointTipAt(platform::Transform& tip, platform::Vector3 aim);

}  // namespace ToolAim
