/*
 * Polls the held tool once a frame and mirrors its stroke into two UI elements, a mark at the
 * aimed point and a bar near the tool. LateUpdate pulls everything from HeldTool::Holding() and
 * its Stroke(). The one thing remembered between frames is counted_, which limits the pop to once
 * per filled stroke.
 */
#include "game/stroke_feedback.h"

#include "game/held_tool.h"
#include "game/play_feedback.h"

#include "platform/tween/tween.h"
#include "platform/ui/ui.h"

LIPSTICK_REGISTER(StrokeFeedback, "StrokeFeedback");

using namespace platform;

namespace {

// Called every frame, so it calls SetActive only on a real change. An unset or destroyed element
// is skipped.
void ShowIf(const Ref<RectTransform>& element, bool shown) {
  if (element.Alive() && element->GetSceneObject()->ActiveSelf() != shown) element->GetSceneObject()->SetActive(shown);
}

}  // namespace

void StrokeFeedback::Start() {
  ShowIf(aimMark, false);
  ShowIf(progress, false);
}

void StrokeFeedback::LateUpdate() {
  const HeldTool* held = HeldTool::Holding();
  const auto stroke = held != nullptr ? held->Stroke() : std::nullopt;
  ShowIf(aimMark, stroke && stroke->onPlate);
  if (stroke && stroke->onPlate && aimMark.Alive()) PlaceAtScreenPoint(*aimMark, WorldToScreen(stroke->aim));

  const bool showProgress = stroke && stroke->progress;
  ShowIf(progress, showProgress);
  if (!showProgress) {
    // Rearms the pop for the next stroke that fills the bar.
    counted_ = false;
    return;
  }
  if (progress.Alive()) PlaceAtScreenPoint(*progress, WorldToScreen(stroke->top), progressOffset);
  const float share = *stroke->progress;
  const bool counts = share >= 1;
  if (progressFill.Alive()) {
    progressFill->SetFillAmount(share);
    progressFill->SetColor(counts ? countsColor : fillingColor);
  }
  if (counts && !counted_ && progress.Alive()) {
    Transform* t = progress->GetTransform();
    // A scale tween still running on the bar would fight the new pop.
    Tween::Cancel(t->GetSceneObject());
    t->SetLocalScale({1.3f, 1.3f, 1});
    Tween::ScaleLocal(t, {1, 1, 1}, 0.3f).SetEase(Ease::OutBack);
  }
  counted_ = counts;
}

void StrokeFeedback::Transfer(FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("aimMark", aimMark);
  t.Field("progress", progress);
  t.Field("progressFill", progressFill);
  t.Field("progressOffset", progressOffset);
  t.Field("fillingColor", fillingColor);
  t.Field("countsColor", countsColor);
}
