// A lipstick tool: dragged over the plate it paints with its stroke colour,
// its share of the mix shrinking with every touching paint tick and its head
// wearing down; when the drag ends it may commit the mix and flies home.
// Picked up again on its way home, it stops flying and drags as usual.
//
// The player aims with the pointer: the tool is held with its tip a little
// above the pointer (ToolAim), its paint ray running to the plate under the
// pointer. A sound tells when a stroke comes to count (on a coloured plate,
// at the commit point; on an empty one, at once), a different one when the
// tool is picked up and when it is let go.
#pragma once

#include "game/held_tool.h"
#include "game/mix_rules.h"

#include "platform/input/pointer_events.h"
#include "platform/scene/scene.h"

namespace platform {
class PaintDecal;
class HitBetween;
}  // namespace platform

class ToolControl : public platform::Behaviour,
                    public platform::IBeginDragHandler,
                    public platform::IDragHandler,
                    public platform::IEndDragHandler,
                    public HeldTool {
  LIPSTICK_OBJECT(ToolControl, platform::Behaviour)

 public:
  platform::Color32 lipstickColor32{255, 0, 0, 255};
  // World Euler angles of the tool while dragged.
  platform::Vector3 dragEul;
  platform::Ref<platform::Transform> model;
  // Local position of the model while dragged.
  platform::Vector3 movePos;
  platform::Ref<platform::Transform> head;
  // How far the head sinks per touching paint tick.
  platform::Vector3 headMoveValue;
  // The tool colour's share in percent for the next blend.
  float proportion = MixRules::kStartProportion;
  platform::Vector3 oldPosition;
  platform::Vector3 oldEul;
  platform::Vector3 headOldPos;
  // Screen position of the tool when the drag began; its z is the drag depth.
  platform::Vector3 screenPoint;
  platform::Ref<platform::PaintDecal> Point;
  platform::Ref<platform::HitBetween> hitBetween;

  void Start() override;
  void OnBeginDrag(platform::PointerEventData& eventData) override;
  void OnDrag(platform::PointerEventData& eventData) override;
  void OnEndDrag(platform::PointerEventData& eventData) override;
  void Release() override;
  std::optional<StrokeView> Stroke() const override;
  bool Held() const { return held_; }
  // The paint tick, invoked by name every 0.05 s while dragged.
  void SetColor();
  void Transfer(platform::FieldTransfer& t) override;

 private:
  // Holds the tool above the pointer and turns its paint ray to the plate under it.
  void Aim();

  // Between the begin and the end of a drag (or a release by the level).
  bool held_ = false;
  // The stroke has come to count (its sound played).
  bool counted_ = false;
  // The paint tip's depth from the camera in the drag pose.
  float tipDepth_ = 0;
  platform::Vector3 aim_;
  bool aimOnPlate_ = false;
};
