// SIGTERM and SIGINT end every command promptly. Install() at the start of
// the process takes both signals (before the window system could take them
// for a quit event that a headless command never reads), unless the process
// was started ignoring them. The first signal is noted: the command stops at
// its next frame, saves what it must, and exits with 128 + the signal's
// number; `play` quits as its window's close button does and exits with 0. A command still running
// kGraceSeconds later is ended at once with that status, and so is one that
// gets a second signal; what it had stored is whole, since every write is
// atomic.
#pragma once

namespace app {

// Thrown by StopSignal::ThrowIfReceived; main turns it into the exit status.
struct Stopped {
  int signal = 0;
  int ExitStatus() const { return 128 + signal; }
};

class StopSignal {
 public:
  static constexpr double kGraceSeconds = 0.8;

  static void Install();
  // The signal received, or 0.
  static int Received();
  // Throws Stopped once a signal has been received.
  static void ThrowIfReceived();
};

}  // namespace app
