// The publisher SDK's init: its settings asset, the delivery of its events
// in frame step 1 (after the input, so that a handler sees this frame's
// pointer) and its placeholders over the UI.
#pragma once

namespace platform {

class Engine;

void RegisterSdk(Engine& engine);

}  // namespace platform
