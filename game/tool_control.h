// A lipstick tool: dragged over the plate it paints with its stroke colour,
// its share of the mix shrinking with every touching paint tick and its head
// wearing down; when the drag ends it may commit the mix and flies home.
// Picked up again on its way home, it stops flying and drags as usual.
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
  bool Held() const { return held_; }
  // The paint tick, invoked by name every 0.05 s while dragged.
  void SetColor();
  void Transfer(platform::FieldTransfer& t) override;

 private:
  // Between the begin and the end of a drag (or a release by the level).
  bool held_ = false;
};
