/*
 * Runs the bindings of a clicked button, but only once the component is active and both its own
 * flag and the canvas groups above it allow the click.
 */
#include "platform/ui/button.h"

#include "platform/ui/canvas_group.h"

namespace platform {

LIPSTICK_REGISTER(Button, "Button");

bool Button::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(GetSceneObject()); }

void Button::OnPointerClick(PointerEventData&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  InvokeBindings(onClick_, *this, "Button.onClick");
}

void Button::Transfer(FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("interactable", interactable_);
  t.Field("onClick", onClick_);
}

}  // namespace platform
