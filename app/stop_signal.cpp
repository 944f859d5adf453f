/*
 * The first SIGTERM or SIGINT becomes a number that ordinary code polls, and a single timer bounds
 * how long the command may take to end. OnStop stores the number and arms the timer;
 * ThrowIfReceived, called outside the handler, re-arms it through Stopping and unwinds by
 * exception. Install must run first, since EndIn does nothing until the timer exists. Under
 * Emscripten nothing is installed and the number stays 0.
 */
#include "app/stop_signal.h"

#include <csignal>
#include <initializer_list>

#if !defined(__EMSCRIPTEN__)
#include <time.h>
#include <unistd.h>
#endif

namespace app {

namespace {

volatile std::sig_atomic_t g_received = 0;

#if !defined(__EMSCRIPTEN__)
timer_t g_grace{};
bool g_graceTimer = false;

// Only async-signal-safe calls below (timer_settime is one).
void OnGraceOver(int) { ::_exit(128 + g_received); }

// The process ends at once, with the signal's status, `seconds` from now.
void EndIn(double seconds) {
  if (!g_graceTimer) return;
  itimerspec grace{};
  grace.it_value.tv_sec = static_cast<time_t>(seconds);
  // The fraction of a second in nanoseconds: 0.8 gives 0 s and about 800,000,000 ns.
  grace.it_value.tv_nsec = static_cast<long>((seconds - static_cast<double>(grace.it_value.tv_sec)) * 1e9);
  // Setting the timer again replaces the earlier deadline, and the zero interval makes it fire
  // once.
  timer_settime(g_grace, 0, &grace, nullptr);
}

void OnStop(int signal) {
  if (g_received != 0) ::_exit(128 + g_received);
  g_received = signal;
  EndIn(StopSignal::kGraceSeconds);
}

volatile std::sig_atomic_t g_stopping = 0;

void Take(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, nullptr);
}
#endif

}  // namespace

void StopSignal::Install() {
#if !defined(__EMSCRIPTEN__)
  sigevent event{};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = SIGALRM;
  g_graceTimer = timer_create(CLOCK_MONOTONIC, &event, &g_grace) == 0;
  Take(SIGALRM, OnGraceOver);
  // A signal the process was started ignoring stays ignored (a shell's
  // background job ignores SIGINT).
  for (const int signal : {SIGTERM, SIGINT}) {
    struct sigaction before {};
    if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    Take(signal, OnStop);
  }
#endif
}

int StopSignal::Received() { return g_received; }

void StopSignal::Stopping() {
#if !defined(__EMSCRIPTEN__)
  // Only the first call after a signal moves the deadline; repeated calls would otherwise keep
  // pushing it back.
  if (g_received == 0 || g_stopping != 0) return;
  g_stopping = 1;
  EndIn(kStoppingSeconds);
#endif
}

void StopSignal::ThrowIfReceived() {
  if (const int signal = g_received; signal != 0) {
    Stopping();
    throw Stopped{signal};
  }
}

}  // namespace app
