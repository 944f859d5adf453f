// Runs a piece of a test in a child process, so that a fault which would
// end the test process (a stack overflow) or never end (a pass over text
// that takes hours) fails the test instead.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace testing_support {

// True if `work` ran to its end in a child process within the deadline (a
// bound for a hang, far above what the work takes: no speed is measured).
inline bool EndsInChild(const std::function<void()>& work, std::chrono::seconds deadline) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    work();
    ::_exit(0);
  }
  const auto end = std::chrono::steady_clock::now() + deadline;
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > end) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace testing_support
