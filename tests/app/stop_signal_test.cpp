// SIGTERM and SIGINT end every command promptly with 128 + the signal's
// number: the headless commands used to take them for a quit event that
// they never read, and ran on (a soak for 31 s, a hung demo until SIGKILL).
#include "support/engine_fixture.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Whether the process has a handler of its own for the signal (its start is
// far enough for the signal to be its to handle).
bool Catches(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("SigCgt:")) return ((std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1) != 0;
  return false;
}

struct Ended {
  bool exited = false;
  int status = -1;
  double seconds = 0;
};

// Starts the binary with the arguments, sends the signal `after` it has run
// that long, and waits (at most 20 s) for it to end.
Ended RunAndSignal(const std::vector<std::string>& arguments, int signal, std::chrono::milliseconds after) {
  std::vector<char*> argv{const_cast<char*>(LIPSTICK_BINARY)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, LIPSTICK_BINARY, &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return {};
  const auto start = Clock::now();
  while (!Catches(pid, signal) && Clock::now() - start < std::chrono::seconds(20))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::this_thread::sleep_for(after);
  ::kill(pid, signal);
  const auto sent = Clock::now();
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() - sent > std::chrono::seconds(20)) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return {};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return {WIFEXITED(status), WIFEXITED(status) ? WEXITSTATUS(status) : -1,
          std::chrono::duration<double>(Clock::now() - sent).count()};
}

TEST(StopSignalTest, EveryCommandEndsSoonAfterSigtermOrSigintWith128PlusTheSignal) {
  testing_support::UseHeadlessDrivers();
  const auto root = testing_support::MakeTempFolder("lipstick-signal");
  const std::string user = (root / "user").string();
  struct Case {
    std::vector<std::string> arguments;
    int signal;
  };
  const std::vector<Case> cases = {
      {{"--user-dir", user, "--screen", "90x160", "soak", "--levels", "100000"}, SIGTERM},
      {{"--user-dir", user, "--screen", "90x160", "soak", "--levels", "100000"}, SIGINT},
      // Drawing every frame, the demo takes seconds.
      {{"--user-dir", user, "--draw-every-frame", "demo", "--out", (root / "demo").string()}, SIGTERM},
      {{"--user-dir", user, "--screen", "90x160", "snapshot", "--stage", "0", "--frames", "100000", "--out",
        (root / "shot.png").string()},
       SIGINT},
  };
  for (const Case& c : cases) {
    std::string command;
    for (size_t i = 2; i < c.arguments.size(); ++i) command += c.arguments[i] + " ";
    SCOPED_TRACE(command + "and signal " + std::to_string(c.signal));
    const Ended ended = RunAndSignal(c.arguments, c.signal, std::chrono::milliseconds(300));
    ASSERT_TRUE(ended.exited) << "it ended of itself, not by the signal's default action or SIGKILL";
    EXPECT_EQ(ended.status, 128 + c.signal);
    // The bound is the grace time of 0.8 s and a start-up's slack on a loaded
    // machine: a command that ignored the signal ran on far past it.
    EXPECT_LT(ended.seconds, 5.0);
  }
  EXPECT_FALSE(std::filesystem::exists(root / "shot.png")) << "a snapshot cut short writes nothing";
  std::filesystem::remove_all(root);
}

}  // namespace
