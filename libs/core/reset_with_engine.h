// Process-wide state that must start afresh with every engine (a program
// has one engine; tests make many in one process): the state's reset is
// registered on first use and runs when each later engine starts.
#pragma once

#include "platform/scene/engine.h"

namespace Brenn::Core::detail {

// Call from every function that touches the state; registers once per Reset.
template <void (*Reset)()>
void ResetWithEachEngine() {
  [[maybe_unused]] static const bool registered = (platform::Engine::AddStartHook(Reset), true);
}

}  // namespace Brenn::Core::detail
