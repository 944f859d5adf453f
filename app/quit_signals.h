// SIGINT (Ctrl-C) and SIGTERM end `play` as the window's close button does:
// the handler only notes the signal, the one thing a handler can do safely,
// and the frame loop turns that into the engine's quit, so the level ends,
// the recording is written and the GPU objects go while the window's context
// is still current. A second signal while the game is quitting ends the
// process at once, with the signal's usual exit status.
#pragma once

namespace app {

class QuitSignals {
 public:
  // Handles SIGINT and SIGTERM from now on. A signal the process was started
  // ignoring (a shell's background job ignores SIGINT) stays ignored.
  QuitSignals();
  // Puts the handlers that were there before back.
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // The first signal received since the handlers went in; 0 if none.
  static int Received();
};

}  // namespace app
