// The GL driver's start-up begun early, on a thread of its own. Loading a
// software driver (Mesa's llvmpipe brings LLVM) and starting its display
// takes tens of milliseconds that a headless program would otherwise wait
// for when it first draws; begun at start-up, it overlaps the program's own
// work (the stage loading). It only warms up: the display it starts through
// EGL's device platform is the one the off-screen window system then takes
// (EGL hands out one display per device), and where EGL or that platform is
// missing it does nothing and the device opens as it would have.
#pragma once

namespace platform::gl {

// Starts the warm-up once per process; later calls do nothing.
void StartDriverWarmUp();
// Waits for a warm-up that was started; at once when none was.
void FinishDriverWarmUp();
// Whether a warm-up was started and not yet waited for.
bool DriverWarmingUp();

}  // namespace platform::gl
