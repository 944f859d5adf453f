#include "game/palette_brush_control.h"

#include "game/mix_rules.h"
#include "game/ray_point.h"

#include "platform/base/log.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"

LIPSTICK_REGISTER(PaletteBrushControl, "PaletteBrushControl");

void PaletteBrushControl::Start() {
  restPosition_ = GetTransform()->Position();
  restEul_ = GetTransform()->EulerAngles();
  if (!brush.Alive()) platform::Log::Warning("PaletteBrushControl on '{}' has no brush", GetSceneObject()->Name());
}

void PaletteBrushControl::OnPointerDown(platform::PointerEventData&) { pressed_ = brush.Alive(); }

void PaletteBrushControl::OnPointerUp(platform::PointerEventData&) { Finish(); }

void PaletteBrushControl::OnBeginDrag(platform::PointerEventData&) {
  using namespace platform;
  if (!pressed_) return;
  StopTweens(GetTransform());
  held_ = true;
  NoteDragBegun();
  GetTransform()->SetEulerAngles(dragEul);
  if (const Camera* camera = Camera::Main()) {
    depth_ = camera->WorldToScreenPoint(GetTransform()->Position()).z;
  } else {
    LogMissing(*this, "the main camera", "there is none; the pot cannot follow the pointer");
  }
  brush->InvokeRepeating("EmitRays", MixRules::kBrushFirstStampSeconds, MixRules::kBrushStampSeconds);
}

void PaletteBrushControl::OnDrag(platform::PointerEventData&) {
  if (!held_) return;
  if (const auto point = PointerWorldPoint(depth_)) GetTransform()->SetPosition(*point);
}

void PaletteBrushControl::OnEndDrag(platform::PointerEventData&) { Finish(); }

void PaletteBrushControl::Release() { Finish(); }

void PaletteBrushControl::Finish() {
  using namespace platform;
  if (brush.Alive()) brush->CancelInvoke("EmitRays");
  if (pressed_ && brush.Alive()) brush->SetOldColor();
  pressed_ = false;
  if (!held_) return;
  held_ = false;
  Tween::Move(GetTransform(), restPosition_, kReturnSeconds).SetEase(Ease::OutQuad);
  Tween::Rotate(GetTransform(), restEul_, kReturnSeconds).SetEase(Ease::OutQuad);
}

void PaletteBrushControl::Transfer(platform::FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("brush", brush);
  t.Field("dragEul", dragEul);
}
