/*
 * Attaches the publisher SDK to an engine: its settings type, event delivery in the input phase
 * and its overlay drawing.
 */
#include "platform/sdk/sdk_module.h"

#include "platform/render/screen_overlay.h"
#include "platform/scene/engine.h"
#include "platform/sdk/publisher_sdk_settings.h"
#include "platform/sdk/publisher_sdk_state.h"

namespace platform {

void RegisterSdk(Engine& engine) {
  if (!engine.BeginModule("sdk", {"render", "input", "ui"})) return;
  engine.Types().Add<PublisherSdkSettings>();
  // The hook keeps a reference to the engine, so it must not outlive it.
  engine.AddFrameHook(FramePhase::Input, [&engine] { DeliverSdkEvents(engine); });
  ScreenOverlay::AddProvider(engine, AddSdkPlaceholders);
}

}  // namespace platform
