/*
 * Carries game state into the UI, mostly by polling: the swatch, the world followers, the photo
 * frame and the hint read their sources again every frame, while the win mark is placed once at
 * start and the press feedback answers pointer events. World objects reach the canvas in two
 * steps, WorldToScreen and then PlaceAtScreenPoint, which uses ScreenToElement to convert to the
 * parent's units. Work that needs a reference is skipped while that reference is not alive.
 */
#include "game/play_feedback.h"

#include "game/game_control.h"
#include "game/held_tool.h"
#include "game/plate_control.h"

#include "libs/services/localization/localization_mgr.h"

#include "platform/render/camera.h"
#include "platform/scene/time.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>
#include <string>

LIPSTICK_REGISTER(MixSwatch, "MixSwatch");
LIPSTICK_REGISTER(WinMark, "WinMark");
LIPSTICK_REGISTER(FollowWorld, "FollowWorld");
LIPSTICK_REGISTER(PhotoFrameFit, "PhotoFrameFit");
LIPSTICK_REGISTER(PressFeedback, "PressFeedback");
LIPSTICK_REGISTER(DragHint, "DragHint");

using namespace platform;

// Undoes the frame's origin and scale, then shifts by the rectangle's corner. With origin 100,
// scale 2 and rect.x -50, a screen x of 300 is 100 locally and 150 from the corner. The scale must
// not be 0.
Vector2 ScreenToElement(const RectTransform& element, Vector2 screen) {
  const UiFrame frame = element.Frame();
  const Vector2 local{(screen.x - frame.origin.x) / frame.scale.x, (screen.y - frame.origin.y) / frame.scale.y};
  return {local.x - frame.rect.x, local.y - frame.rect.y};
}

Vector2 WorldToScreen(Vector3 world) {
  const Camera* camera = Camera::Main();
  if (camera == nullptr) return {};
  const Vector3 screen = camera->WorldToScreenPoint(world);
  return {screen.x, screen.y};
}

void PlaceAtScreenPoint(RectTransform& element, Vector2 screen, Vector2 offset) {
  const Transform* parent = element.GetTransform()->Parent();
  const RectTransform* parentRect = parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
  if (parentRect == nullptr) return;
  // The anchored position counts from the anchors, so both are set to the corner that
  // ScreenToElement measures from; the anchors given in the stage do not matter.
  element.SetAnchorMin({0, 0});
  element.SetAnchorMax({0, 0});
  element.SetAnchoredPosition(ScreenToElement(*parentRect, screen) + offset);
}

namespace {

Vector2 Centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

}  // namespace

// ---- MixSwatch ----

void MixSwatch::Start() { Show(false); }

void MixSwatch::Update() {
  // Compares with the colour last shown, so a commit that leaves the mix unchanged gives no pop.
  if (PlateControl::oldColor().Packed() != shown_) Show(true);
}

void MixSwatch::Show(bool pop) {
  const Color32 mixed = PlateControl::oldColor();
  shown_ = mixed.Packed();
  const bool empty = PlateControl::IsEmpty();
  // The mix's own alpha is replaced by 255, so that a mixed colour shows opaque.
  if (swatch.Alive()) swatch->SetColor(empty ? Color{1, 1, 1, 1} : ToColor(Color32{mixed.r, mixed.g, mixed.b, 255}));
  if (emptyMark.Alive()) emptyMark->SetActive(empty);
  if (pop && !empty && swatch.Alive()) {
    Transform* t = swatch->GetTransform();
    // A pop still running is cancelled first; otherwise two tweens would drive the same scale.
    Tween::Cancel(t->GetSceneObject());
    t->SetLocalScale({1.25f, 1.25f, 1});
    Tween::ScaleLocal(t, {1, 1, 1}, 0.35f).SetEase(Ease::OutBack);
  }
}

void MixSwatch::Transfer(FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("swatch", swatch);
  t.Field("emptyMark", emptyMark);
}

// ---- WinMark ----

void WinMark::Start() {
  auto* rect = GetComponent<RectTransform>();
  if (rect == nullptr || !gameControl.Alive()) return;
  const int win = gameControl->winPercentage;
  // Scores are whole numbers, so win + 1 is the first winning one: 88 puts the mark at 0.89. The
  // clamp holds a percentage above 99 at the right end.
  const float at = Mathf::Clamp01(static_cast<float>(win + 1) / 100.0f);
  rect->SetAnchorMin({at, rect->AnchorMin().y});
  rect->SetAnchorMax({at, rect->AnchorMax().y});
  if (label.Alive()) {
    std::string text = LocalizationMgr::Instance()->GetLocalization(kLabelKey);
    // Only the first {0} is replaced; a text without one is shown as it stands.
    if (const auto hole = text.find("{0}"); hole != std::string::npos) text.replace(hole, 3, std::to_string(win));
    label->SetText(std::move(text));
  }
}

void WinMark::Transfer(FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("gameControl", gameControl);
  t.Field("label", label);
}

// ---- FollowWorld ----

void FollowWorld::LateUpdate() {
  auto* rect = GetComponent<RectTransform>();
  if (rect == nullptr || !target.Alive()) return;
  PlaceAtScreenPoint(*rect, WorldToScreen(target->Position()), offset);
}

void FollowWorld::Transfer(FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("target", target);
  t.Field("offset", offset);
}

// ---- PhotoFrameFit ----

void PhotoFrameFit::LateUpdate() {
  auto* frame = GetComponent<RectTransform>();
  const Sprite* sprite = photo.Alive() ? photo->GetSprite() : nullptr;
  if (frame == nullptr || sprite == nullptr) return;
  const Rect shown = sprite->GetRect();
  // The negated test also refuses NaN, and it keeps a zero size out of the divisions below.
  if (!(shown.width > 0 && shown.height > 0)) return;
  const Vector2 room{maxSize.x - 2 * border, maxSize.y - 2 * border};
  // The tighter side decides. With the default box and border the room is 450 x 450; a 300 x 600
  // photo gets a scale of 0.75, so the frame becomes 251 x 476.
  const float scale = std::min(room.x / shown.width, room.y / shown.height);
  frame->SetSizeDelta({shown.width * scale + 2 * border, shown.height * scale + 2 * border});
}

void PhotoFrameFit::Transfer(FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("photo", photo);
  t.Field("maxSize", maxSize);
  t.Field("border", border);
}

// ---- PressFeedback ----

void PressFeedback::Start() {
  if (const auto* graphic = GetComponent<Graphic>()) restColor_ = graphic->GetColor();
}

void PressFeedback::OnPointerDown(PointerEventData&) { Show(true); }
void PressFeedback::OnPointerUp(PointerEventData&) { Show(false); }
void PressFeedback::OnPointerExit(PointerEventData&) { Show(false); }

void PressFeedback::Show(bool pressed) {
  // Leaving the button and then releasing asks for the rest state twice; the second call ends
  // here.
  if (pressed == pressed_) return;
  pressed_ = pressed;
  const float scale = pressed ? kPressedScale : 1.0f;
  GetTransform()->SetLocalScale({scale, scale, 1});
  if (auto* graphic = GetComponent<Graphic>()) {
    const float shade = pressed ? kPressedShade : 1.0f;
    // Shades from the colour stored at start, not the current one, so repeated presses do not
    // darken the button further.
    graphic->SetColor({restColor_.r * shade, restColor_.g * shade, restColor_.b * shade, restColor_.a});
  }
}

// ---- DragHint ----

void DragHint::Update() {
  // Tested before the references, so the hint goes away even when one of them is missing.
  if (HeldTool::DragsBegun() > 0) {
    GetSceneObject()->SetActive(false);
    return;
  }
  if (!hand.Alive() || !tool.Alive() || !plate.Alive() || !finishButton.Alive()) return;
  // The remainder carries into the next round: 3.19 s plus a frame of 0.03 s continues at 0.02 s.
  time_ = std::fmod(time_ + Time::DeltaTime(), kRoundSeconds);
  const Vector2 from = WorldToScreen(tool->Position() + Vector3{0, 0.5f, 0});
  const Vector2 onto = WorldToScreen(plate->Position());
  const Vector2 button = Centre(finishButton->GetScreenRect());
  // 0-0.3 press on the tool, 0.3-1.5 drag to the plate, 1.5-1.9 hold,
  // 1.9-2.6 move to the button, 2.6-3.2 tap it.
  auto ease = [](float t) { return t * t * (3 - 2 * t); };
  Vector2 at = from;
  float press = 0;
  if (time_ < 0.3f) {
    press = time_ / 0.3f;
  } else if (time_ < 1.5f) {
    // Maps 0.3-1.5 s onto 0-1. At 0.6 s that is 0.25, which the ease turns into about 0.16, so the
    // hand sets off slowly.
    at = Vector2::LerpUnclamped(from, onto, ease((time_ - 0.3f) / 1.2f));
    press = 1;
  } else if (time_ < 1.9f) {
    at = onto;
    press = 1;
  } else if (time_ < 2.6f) {
    at = Vector2::LerpUnclamped(onto, button, ease((time_ - 1.9f) / 0.7f));
  } else {
    at = button;
    // Half a sine wave: the press peaks at 2.9 s and is back at 0 at 3.2 s, matching the start of
    // the next round.
    press = std::sin((time_ - 2.6f) / 0.6f * 3.14159265f);
  }
  PlaceAtScreenPoint(*hand, at);
  const float scale = 1.0f - 0.15f * press;
  hand->GetTransform()->SetLocalScale({scale, scale, 1});
}

void DragHint::Transfer(FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("hand", hand);
  t.Field("tool", tool);
  t.Field("plate", plate);
  t.Field("finishButton", finishButton);
}
