// Whole runs of the `lipstick` program, timed from its start to its exit:
// the headless demo of the seven levels (reported against the game time it
// plays) and a one-frame snapshot, beside the floor program (floor/) that
// does only what any program writing such a picture must. The programs
// inherit this environment (run headless: SDL_VIDEODRIVER=offscreen
// SDL_AUDIODRIVER=dummy); what they print is thrown away.
#include "platform/storage/storage.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the program with these arguments; the wall seconds it took, or a
// negative value when it could not start or failed.
double RunProgram(std::vector<std::string> arguments, const char* binary = LIPSTICK_BINARY) {
  arguments.insert(arguments.begin(), binary);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(child, &status, 0);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took.count() : -1;
}

// Frames the demo played, from its report.
double PlayedFrames(const std::filesystem::path& report) {
  const auto text = platform::Files::ReadText(report);
  if (!text) return 0;
  double frames = 0;
  for (const auto& level : nlohmann::json::parse(*text, nullptr, false).value("levels", nlohmann::json::array()))
    frames += level.value("frames", 0);
  return frames;
}

void BM_DemoProcess(benchmark::State& state) {
  const auto out = std::filesystem::temp_directory_path() / "lipstick-bench-demo";
  double frames = 0;
  for (auto _ : state) {
    const double seconds = RunProgram({"demo", "--out", out.string()});
    if (seconds < 0) {
      state.SkipWithError("the demo failed");
      break;
    }
    state.SetIterationTime(seconds);
    frames = PlayedFrames(out / "report.json");
  }
  state.counters["game_s"] = frames / 60.0;
}
BENCHMARK(BM_DemoProcess)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SnapshotProcess(benchmark::State& state) {
  const auto out = std::filesystem::temp_directory_path() / "lipstick-bench-snapshot.png";
  for (auto _ : state) {
    const double seconds = RunProgram({"snapshot", "--stage", "0", "--frames", "1", "--out", out.string()});
    if (seconds < 0) {
      state.SkipWithError("the snapshot failed");
      break;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_SnapshotProcess)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SnapshotFloorProcess(benchmark::State& state) {
  const auto out = std::filesystem::temp_directory_path() / "lipstick-bench-floor.png";
  for (auto _ : state) {
    const double seconds = RunProgram({"--out", out.string()}, LIPSTICK_FLOOR_BINARY);
    if (seconds < 0) {
      state.SkipWithError("the floor program failed");
      break;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_SnapshotFloorProcess)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
