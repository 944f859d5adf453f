/*
 * Signals are noted through file-wide state: the constructor clears it and saves each handler it
 * replaces, NoteQuitSignal stores the first signal and lets a second take its default course, and
 * the destructor restores the saved handlers.
 */
#include "app/quit_signals.h"

#include <csignal>

#include <signal.h>

namespace app {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM};

volatile std::sig_atomic_t received = 0;
struct sigaction previous[2];
bool installed[2] = {false, false};

extern "C" void NoteQuitSignal(int signal) {
  if (received != 0) {
    // Asked twice: the usual ending of that signal, now.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    return;
  }
  received = signal;
}

}  // namespace

QuitSignals::QuitSignals() {
  received = 0;
  for (int i = 0; i < 2; ++i) {
    struct sigaction before {};
    // A skipped signal keeps installed[i] false, so the destructor leaves it alone and never
    // restores an unfilled entry of previous.
    if (sigaction(kSignals[i], nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = NoteQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    installed[i] = sigaction(kSignals[i], &action, &previous[i]) == 0;
  }
}

QuitSignals::~QuitSignals() {
  for (int i = 0; i < 2; ++i) {
    if (installed[i]) sigaction(kSignals[i], &previous[i], nullptr);
    installed[i] = false;
  }
}

int QuitSignals::Received() { return received; }

}  // namespace app
