/*
 * Hooks the input phase so that queued events update the input state before pointer events are
 * dispatched.
 */
#include "platform/input/input_module.h"

#include "platform/input/event_trigger.h"
#include "platform/input/input.h"
#include "platform/input/pointer_events.h"
#include "platform/scene/engine.h"

namespace platform {

void RegisterInput(Engine& engine) {
  if (!engine.BeginModule("input", {"scene"})) return;
  engine.Types().Add<EventTrigger>();
  engine.AddFrameHook(FramePhase::Input, [&engine] {
    InputState& state = engine.Service<InputState>();
    // The list is returned by value, so events queued during dispatch wait for the next
    // BeginFrame.
    const std::vector<InputEvent> events = state.BeginFrame();
    if (state.QuitRequested()) engine.RequestQuit();
    DispatchPointerEvents(events);
  });
}

}  // namespace platform
