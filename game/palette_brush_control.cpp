/*
 * Turns pointer events into one brush stroke: a press arms the commit, a drag starts the repeating
 * stamps and moves the pot, and Finish ends it all. Pointer up, end of drag and Release all lead
 * to Finish, in whatever order they come; its two flags make the later calls do nothing more.
 */
#include "game/palette_brush_control.h"

#include "game/game_sounds.h"
#include "game/mix_rules.h"
#include "game/ray_point.h"
#include "game/tool_aim.h"

#include "platform/base/log.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"

LIPSTICK_REGISTER(PaletteBrushControl, "PaletteBrushControl");

void PaletteBrushControl::Start() {
  // Home is recorded once, so a pot picked up in mid-flight still returns to its first place.
  restPosition_ = GetTransform()->Position();
  restEul_ = GetTransform()->EulerAngles();
  if (!brush.Alive()) platform::Log::Warning("PaletteBrushControl on '{}' has no brush", GetSceneObject()->Name());
}

void PaletteBrushControl::OnPointerDown(platform::PointerEventData&) { pressed_ = brush.Alive(); }

void PaletteBrushControl::OnPointerUp(platform::PointerEventData&) { Finish(); }

void PaletteBrushControl::OnBeginDrag(platform::PointerEventData&) {
  using namespace platform;
  if (!pressed_) return;
  // Otherwise the flight home would go on moving the pot against the pointer.
  StopTweens(GetTransform());
  held_ = true;
  NoteDragBegun(*this);
  GetTransform()->SetEulerAngles(dragEul);
  if (const Camera* camera = Camera::Main()) {
    // Measured after the drag pose is set, since turning the pot can move its brush.
    depth_ = camera->WorldToScreenPoint(brush->GetTransform()->Position()).z;
  } else {
    LogMissing(*this, "the main camera", "there is none; the pot cannot follow the pointer");
  }
  Aim();
  GameSounds::PlayEffect(GameSounds::kPickUp);
  brush->InvokeRepeating("EmitRays", MixRules::kBrushFirstStampSeconds, MixRules::kBrushStampSeconds);
}

void PaletteBrushControl::OnDrag(platform::PointerEventData&) {
  if (held_) Aim();
}

void PaletteBrushControl::Aim() {
  if (!brush.Alive() || platform::Camera::Main() == nullptr) return;
  platform::Transform& tip = *brush->GetTransform();
  ToolAim::HoldAbovePointer(*GetTransform(), tip, depth_);
  const auto aim = ToolAim::PointerAim(restPosition_.y);
  // Without an aim point the last one stays in force for Stroke.
  if (!aim) return;
  // The pot is moved first, because the direction from the tip to the aim point depends on where
  // the tip is.
  ToolAim::PointTipAt(tip, aim->point);
  aim_ = aim->point;
  aimOnPlate_ = aim->onSurface;
}

std::optional<StrokeView> PaletteBrushControl::Stroke() const {
  // The brush's colour always goes into the mix: its stroke has no point to reach.
  if (!held_) return std::nullopt;
  return StrokeView{aim_, aimOnPlate_, GetTransform()->Position(), std::nullopt};
}

void PaletteBrushControl::OnEndDrag(platform::PointerEventData&) { Finish(); }

void PaletteBrushControl::Release() { Finish(); }

void PaletteBrushControl::Finish() {
  using namespace platform;
  if (brush.Alive()) brush->CancelInvoke("EmitRays");
  // True once per press, as `pressed_` is cleared below; a second Finish for the same press
  // neither commits nor sounds again.
  const bool commits = pressed_ && brush.Alive();
  if (commits) brush->SetOldColor();
  pressed_ = false;
  if (held_) GameSounds::PlayEffect(GameSounds::kRelease);
  if (commits) GameSounds::PlayEffect(GameSounds::kCommit);
  // A press without a drag ends here: the pot never left home, so there is nothing to fly back.
  if (!held_) return;
  held_ = false;
  NoteLetGo(*this);
  Tween::Move(GetTransform(), restPosition_, kReturnSeconds).SetEase(Ease::OutQuad);
  Tween::Rotate(GetTransform(), restEul_, kReturnSeconds).SetEase(Ease::OutQuad);
}

void PaletteBrushControl::Transfer(platform::FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("brush", brush);
  t.Field("dragEul", dragEul);
}
