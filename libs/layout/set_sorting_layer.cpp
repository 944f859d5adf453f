/*
 * Finds the renderer on first need, then writes both sorting values to it; with no renderer to be
 * found it logs a warning and changes nothing.
 */
#include "libs/layout/set_sorting_layer.h"

#include "platform/base/log.h"

LIPSTICK_REGISTER(SetSortingLayer, "SetSortingLayer", [](auto& t) { t.Op("SetLayer", &SetSortingLayer::SetLayer); });

void SetSortingLayer::SetLayer() {
  // The lookup runs only for an unset reference, so it does not replace an assigned renderer.
  if (!MyRenderer.IsSet()) MyRenderer = GetComponent<platform::Renderer>();
  if (!MyRenderer) {
    platform::Log::Warning("SetSortingLayer->SetLayer: [{}] has no renderer", GetSceneObject()->Name());
    return;
  }
  MyRenderer->SetSortingLayerName(MySortingLayer);
  MyRenderer->SetSortingOrder(MySortingOrderInLayer);
}

void SetSortingLayer::Transfer(platform::FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("MyRenderer", MyRenderer);
  t.Field("MySortingLayer", MySortingLayer);
  t.Field("MySortingOrderInLayer", MySortingOrderInLayer);
}
