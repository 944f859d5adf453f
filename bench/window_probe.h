// A level in a real window, run by the windowed benchmarks in a process of
// its own (the benchmark program started again with --window-probe), so
// that its window system and context are its own and its CPU time is
// counted alone.
#pragma once

namespace bench {

// The option that makes the benchmark program a probe.
inline constexpr const char* kWindowProbeOption = "--window-probe";

// Plays level 2 (no idle animation: it waits for the player) in a window
// through the game's frame loop for a second, then measures for `seconds`:
// left idle (`dragging` false) or with a tool dragged over the plate in
// circles. Prints "frames F drawn D seconds S cpu C" (C: CPU seconds of
// every thread of the process) and returns 0; 1 after saying why not.
int RunWindowProbe(bool dragging, double seconds);

}  // namespace bench
