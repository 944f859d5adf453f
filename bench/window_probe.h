// A level in a real window, run by the windowed benchmarks in a process of
// its own (the benchmark program started again with --window-probe), so
// that its window system and context are its own and its CPU time is
// counted alone.
#pragma once

namespace bench {

// The option that makes the benchmark program a probe.
inline constexpr const char* kWindowProbeOption = "--window-probe";

// What the player does in the probe's level.
enum class ProbePlay {
  Idle,   // nothing: the level waits, the character's idle animation playing
  Still,  // nothing, and the stage's animations stopped: nothing moves at all
  Drag,   // drags a tool onto the plate and round in circles on it
};

// The probe's name for each (its command-line argument); Idle for an unknown one.
const char* ProbePlayName(ProbePlay play);
ProbePlay ProbePlayNamed(const char* name);

// Plays level 2 (its first level without the hint's moving hand) in a
// window through the game's frame loop for a second, then measures for
// `seconds` as the player does `play`. Prints "frames F drawn D seconds S
// cpu C frame_ms M" (C: CPU seconds of every thread of the process; M: the
// mean time of a frame, the clock read around each) and ends the process
// with 0; returns 1 after saying why not.
int RunWindowProbe(ProbePlay play, double seconds);

}  // namespace bench
