/*
 * Carries one lipstick through a drag. OnBeginDrag sets the drag pose and starts the repeating
 * SetColor tick, OnDrag re-aims, and Release stops the tick, commits the mix if it counts and
 * sends the parts home. held_ marks the time in between and makes late calls harmless no-ops.
 * proportion ties the steps together: ticks lower it, Stroke() turns it into progress, and Release
 * decides the commit by it.
 */
#include "game/tool_control.h"

#include "game/game_sounds.h"
#include "game/mix_rules.h"
#include "game/plate_control.h"
#include "game/tinted_material.h"
#include "game/tool_aim.h"

#include "platform/paint/paint.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"

#include <algorithm>

LIPSTICK_REGISTER(ToolControl, "ToolControl", [](auto& t) { t.Op("SetColor", &ToolControl::SetColor); });

namespace {
constexpr float kReturnSeconds = 1;
}  // namespace

void ToolControl::Start() {
  using namespace platform;
  Point = GetComponent<PaintDecal>();
  hitBetween = GetComponent<HitBetween>();
  // A tool that lacks a part still drags and commits its colour; it only
  // leaves out what that part does.
  if (!Point) LogMissing(*this, "Point", "the tool has no PaintDecal; it paints nothing");
  if (!hitBetween) LogMissing(*this, "hitBetween", "the tool has no HitBetween; it paints nothing");
  // The rest pose is read once, before any drag can move the tool. Release flies back to it, and
  // Aim uses its height as the table's plane.
  oldPosition = GetTransform()->Position();
  oldEul = GetTransform()->EulerAngles();
  if (Transform* headTransform = head.Get()) {
    headOldPos = headTransform->LocalPosition();
    GiveTintedMaterial(*this, "head", *headTransform->GetSceneObject(), ToColor(lipstickColor32));
  } else {
    LogMissing(*this, "head", "not set; the tool has no head to colour and wear down");
  }
  if (!model) LogMissing(*this, "model", "not set; the tool's model stays where it is");
  if (Point) Point->color = ToColor(lipstickColor32);
}

void ToolControl::OnBeginDrag(platform::PointerEventData&) {
  using namespace platform;
  // Caught on its way home: the return would fight the drag.
  StopTweens(GetTransform());
  StopTweens(model.Get());
  StopTweens(head.Get());
  held_ = true;
  counted_ = false;
  NoteDragBegun(*this);
  GetTransform()->SetEulerAngles(dragEul);
  if (model) model->SetLocalPosition(movePos);
  if (const Camera* camera = Camera::Main()) {
    // Both depths are measured after the drag pose is set, since turning the tool and shifting the
    // model can move the tip. screenPoint.z serves only a tool without a tip.
    screenPoint = camera->WorldToScreenPoint(GetTransform()->Position());
    const Transform* tip = hitBetween ? hitBetween->pointA.Get() : nullptr;
    tipDepth_ = camera->WorldToScreenPoint(tip != nullptr ? tip->Position() : GetTransform()->Position()).z;
  } else {
    LogMissing(*this, "the main camera", "there is none; the tool cannot follow the pointer");
  }
  // Aiming comes before the painter is enabled, so that its ray starts from the pointer's place
  // and not from where the tool lay.
  Aim();
  // The name must match the operation registered at the top of the file.
  InvokeRepeating("SetColor", MixRules::kFirstTickSeconds, MixRules::kTickSeconds);
  if (hitBetween) hitBetween->SetEnabled(true);
  proportion = MixRules::kStartProportion;
  GameSounds::PlayEffect(GameSounds::kPickUp);
}

void ToolControl::OnDrag(platform::PointerEventData&) {
  // Drag events that arrive after Release are ignored; otherwise they would pull the tool back
  // while it flies home.
  if (held_) Aim();
}

void ToolControl::Aim() {
  using namespace platform;
  Transform* tip = hitBetween ? hitBetween->pointA.Get() : nullptr;
  // Without a main camera (reported when the drag began) the tool stays put;
  // without a tip it follows the pointer as it is.
  if (tip == nullptr) {
    if (const auto point = PointerWorldPoint(screenPoint.z)) GetTransform()->SetPosition(*point);
    return;
  }
  // The tool moves first and the tip turns afterwards, because PointTipAt measures from the tip's
  // new position.
  ToolAim::HoldAbovePointer(*GetTransform(), *tip, tipDepth_);
  const auto aim = ToolAim::PointerAim(oldPosition.y);
  if (!aim) return;
  ToolAim::PointTipAt(*tip, aim->point);
  aim_ = aim->point;
  aimOnPlate_ = aim->onSurface;
}

std::optional<StrokeView> ToolControl::Stroke() const {
  if (!held_) return std::nullopt;
  // The share lost so far is read as the number of touching ticks. If kCommitTicks were 20, a loss
  // of 5 would show as 0.25.
  const float ticks = static_cast<float>(MixRules::kStartProportion) - proportion;
  // The same rule decides the commit sound and the commit itself, so a full bar agrees with both.
  // A stroke that already counts shows 1 whatever its ticks.
  const bool counts = MixRules::Commits(PlateControl::oldColor(), /*isBrush=*/false, proportion);
  const float progress = counts ? 1.0f : std::min(1.0f, ticks / static_cast<float>(MixRules::kCommitTicks));
  return StrokeView{aim_, aimOnPlate_, GetTransform()->Position(), progress};
}

void ToolControl::SetColor() {
  using namespace platform;
  const HitBetween* painter = hitBetween.Get();
  if (painter == nullptr) return;  // reported at the start
  RaycastHit hit;
  // Off every surface the tick only silences the loop. proportion and the head stay as they are,
  // so the stroke resumes from there at the next touch.
  if (!Physics::Raycast(painter->PaintRay(), hit)) {
    GameSounds::StopEffect(GameSounds::kPaintLoop);
    return;
  }
  GameSounds::StartLoop(GameSounds::kPaintLoop);
  // Lowered before the checks below, so that the commit test and the stroke colour both use this
  // tick's share.
  proportion = MixRules::NextProportion(proportion);
  if (!counted_ && MixRules::Commits(PlateControl::oldColor(), /*isBrush=*/false, proportion)) {
    counted_ = true;
    GameSounds::PlayEffect(GameSounds::kCommit);
  }
  if (Point) Point->color = ToColor(PlateControl::StrokeColor(lipstickColor32, proportion));
  Transform* headTransform = head.Get();
  // Wear stops once the head's local y is 0 or less. From 0.1 with steps of 0.04 it goes to 0.06,
  // 0.02 and -0.02, then stays.
  if (headTransform != nullptr && headTransform->LocalPosition().y > 0) {
    headTransform->SetLocalPosition(headTransform->LocalPosition() - headMoveValue);
    // The model shifts by the same step in the opposite direction.
    if (model) model->SetLocalPosition(model->LocalPosition() + headMoveValue);
  }
}

void ToolControl::OnEndDrag(platform::PointerEventData&) { Release(); }

void ToolControl::Release() {
  using namespace platform;
  // A drag may end after the tool was already released; the second call must not commit or play
  // the sounds again.
  if (!held_) return;
  held_ = false;
  NoteLetGo(*this);
  if (hitBetween) hitBetween->SetEnabled(false);
  GameSounds::StopEffect(GameSounds::kPaintLoop);
  GameSounds::PlayEffect(GameSounds::kRelease);
  if (MixRules::Commits(PlateControl::oldColor(), /*isBrush=*/false, proportion)) {
    PlateControl::CommitMix(lipstickColor32, proportion);
    // A stroke that never touched an empty plate counts only now.
    if (!counted_) GameSounds::PlayEffect(GameSounds::kCommit);
  }
  if (Point) Point->color = ToColor(lipstickColor32);
  // Ends the repeating tick, which would otherwise go on painting and wearing the head during the
  // flight home.
  CancelInvoke();
  Tween::Move(GetTransform(), oldPosition, kReturnSeconds);
  Tween::Rotate(GetTransform(), oldEul, kReturnSeconds);
  // The model's rest place is its local zero, not a recorded position as for the tool and the
  // head.
  if (model) Tween::MoveLocal(model.Get(), Vector3::Zero(), kReturnSeconds);
  // The head grows back once the tool is home.
  Ref<Transform> headRef = head;
  const Vector3 rest = headOldPos;
  // The head starts after the one-second flight and takes another second, so the whole return
  // lasts two.
  Tween::DelayedCall(
      kReturnSeconds,
      [headRef, rest] {
        // The head may have been destroyed during the wait.
        if (headRef) Tween::MoveLocal(headRef.Get(), rest, kReturnSeconds);
      },
      this);
}

void ToolControl::Transfer(platform::FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("lipstickColor32", lipstickColor32);
  t.Field("dragEul", dragEul);
  t.Field("model", model);
  t.Field("movePos", movePos);
  t.Field("head", head);
  t.Field("headMoveValue", headMoveValue);
}
