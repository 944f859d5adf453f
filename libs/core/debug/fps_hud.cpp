/*
 * Builds a text label on a canvas and rewrites it from a running frame count. AddTo creates the
 * object and hands its text to the new component; from then on Update counts frames and unscaled
 * time, and turns them into a rate once a refresh period is full. Both counters restart at each
 * refresh, so periods do not overlap.
 */
#include "libs/core/debug/fps_hud.h"

#include "libs/core/debug/common_debug_data.h"

#include "platform/scene/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <fmt/format.h>

namespace Brenn::Core {

LIPSTICK_REGISTER(FpsHud, "Brenn.Core.FpsHud");

FpsHud* FpsHud::AddTo(platform::Canvas* canvas) {
  if (!platform::IsAlive(canvas) || !CommonDebugData::FpsHUDEable()) return nullptr;
  platform::SceneObject* object = platform::SceneObject::Create("FpsHud");
  object->GetTransform()->SetParent(canvas->GetTransform(), false);
  auto* rect = object->AddComponent<platform::RectTransform>();
  // Anchors and pivot share the parent's top left corner, so the size delta is the box's plain
  // size.
  rect->SetAnchorMin({0, 1});
  rect->SetAnchorMax({0, 1});
  rect->SetPivot({0, 1});
  rect->SetSizeDelta({240, 48});
  rect->SetAnchoredPosition(CommonDebugData::FpsStartPos());
  auto* text = object->AddComponent<platform::Text>();
  text->SetFontSize(30);
  text->SetColor({0.2f, 0.12f, 0.16f, 0.85f});  // dark, to read on the light stages
  text->SetAlignment(platform::TextAnchor::UpperLeft);
  text->SetRaycastTarget(false);
  text->SetText("-- FPS");
  auto* hud = object->AddComponent<FpsHud>();
  hud->label = text;
  return hud;
}

void FpsHud::Update() {
  ++frames_;
  elapsed_ += platform::Time::UnscaledDeltaTime();
  if (elapsed_ < kRefreshSeconds) return;
  // elapsed_ is at least kRefreshSeconds here, so the divisor is not zero: 30 frames in 0.5
  // seconds give 60.
  framesPerSecond_ = static_cast<float>(frames_) / elapsed_;
  frames_ = 0;
  elapsed_ = 0;
  if (label) label->SetText(fmt::format("{:.0f} FPS", framesPerSecond_));
}

void FpsHud::Transfer(platform::FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("label", label);
}

}  // namespace Brenn::Core
