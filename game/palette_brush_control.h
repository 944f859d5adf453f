// The palette brush's pot as the player handles it. Pressed and dragged, the
// pot takes its drag pose and follows the pointer while its brush stamps
// along the way (first after 0.1 s, then every 0.05 s of scaled time, the
// rhythm of the lipstick tools); released, the brush commits its colour into
// the mix (a press without a drag commits too, with no stamp) and the pot
// flies home. Picked up again on its way home, it stops flying. Like the
// lipsticks it is held with its brush a little above the pointer, stamping
// on the plate under the pointer, and it sounds when picked up, when put
// down and when its colour goes into the mix.
#pragma once

#include "game/held_tool.h"

#include "platform/input/pointer_events.h"
#include "platform/scene/scene.h"

class RayPoint;

class PaletteBrushControl : public platform::Behaviour,
                            public platform::IPointerDownHandler,
                            public platform::IPointerUpHandler,
                            public platform::IBeginDragHandler,
                            public platform::IDragHandler,
                            public platform::IEndDragHandler,
                            public HeldTool {
  LIPSTICK_OBJECT(PaletteBrushControl, platform::Behaviour)

 public:
  static constexpr float kReturnSeconds = 0.6f;

  platform::Ref<RayPoint> brush;
  // World Euler angles of the pot while dragged.
  platform::Vector3 dragEul;

  void Start() override;
  void OnPointerDown(platform::PointerEventData& eventData) override;
  void OnPointerUp(platform::PointerEventData& eventData) override;
  void OnBeginDrag(platform::PointerEventData& eventData) override;
  void OnDrag(platform::PointerEventData& eventData) override;
  void OnEndDrag(platform::PointerEventData& eventData) override;
  void Release() override;
  std::optional<StrokeView> Stroke() const override;
  bool Held() const { return held_; }
  void Transfer(platform::FieldTransfer& t) override;

 private:
  // Stops the stamps, commits once per press and sends the pot home.
  void Finish();
  // Holds the pot above the pointer and turns its brush to the plate under it.
  void Aim();

  platform::Vector3 restPosition_;
  platform::Vector3 restEul_;
  float depth_ = 0;  // of the brush's tip from the camera, in the drag pose
  platform::Vector3 aim_;
  bool aimOnPlate_ = false;
  bool pressed_ = false;  // from the press to its commit
  bool held_ = false;     // being dragged
};
