// SIGTERM and SIGINT end every command promptly. Install() at the start of
// the process takes both signals (before the window system could take them
// for a quit event that a headless command never reads), unless the process
// was started ignoring them. The first signal is noted: the command stops at
// its next frame, saves what it must, and exits with 128 + the signal's
// number; `play` quits as its window's close button does and exits with 0.
// A command that has not begun its end kGraceSeconds after the signal is
// ended at once with that status, and so is one that gets a second signal;
// one that has begun it (Stopping) has kStoppingSeconds from then to save and
// tear down, so that a slow frame on a loaded machine does not cost it what
// it saves. What was stored is whole either way, every write being atomic.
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
  static constexpr double kStoppingSeconds = 10;

  static void Install();
  // The signal received, or 0.
  static int Received();
  // The command has seen the signal and begins its end (saving, tearing down).
  static void Stopping();
  // Throws Stopped once a signal has been received (after Stopping).
  static void ThrowIfReceived();
};

}  // namespace app
