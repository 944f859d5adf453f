// A level in a window at 720 x 1280, left idle (the character's idle
// animation playing), left idle with its animations stopped (nothing moves),
// and with a tool dragged over the plate: the frames the loop runs and draws
// per second and the CPU the
// process uses (all its threads, the GL driver's included; the X server's
// is not counted). Needs an X display: scripts/bench.sh starts Xvfb when
// there is none and names it in LIPSTICK_BENCH_DISPLAY. Mesa llvmpipe draws.
#include "bench_support.h"
#include "window_probe.h"

#include "app/check_levels.h"
#include "app/frame_loop.h"

#include "game/level_ui.h"
#include "game/plate_control.h"
#include "game/tool_control.h"

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/scene/stages.h"
#include "platform/scene/transform.h"

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Measures a windowed level by starting this same executable again as a child, so that the CPU
// time counted belongs to the level alone. BM_WindowedLevel calls RunProbe, which spawns the child
// and reads its standard output through a pipe. In the child, RunWindowProbe loads the level, lets
// it settle, then counts frames and prints one line of totals. RunProbe parses that line and the
// benchmark divides the totals by the measured seconds, so the printed and the parsed format must
// change together.
extern char** environ;

using namespace platform;

namespace bench {

namespace {

// User plus system time since the process started; only the difference of two readings means
// anything.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

Vector2 ScreenPointOf(Vector3 world) {
  const Vector3 screen = Require(Camera::Main(), "the stage has no main camera").WorldToScreenPoint(world);
  return {screen.x, screen.y};
}

// A player's finger: on the first tool, onto the plate in a third of a
// second, then round and round on it.
class Drag {
 public:
  // The two screen points are taken once, here, so the stage and its main camera must exist first.
  // Without a tool or a plate, Ready() stays false.
  Drag() {
    const auto tools = app::StageComponents<ToolControl>();
    const auto plates = app::StageComponents<PlateControl>();
    if (tools.empty() || plates.empty()) return;
    const Transform& tool = *tools.front()->GetTransform();
    grip_ = ScreenPointOf(tool.Position() + tool.Up() * 0.5f);
    plate_ = ScreenPointOf(plates.front()->GetTransform()->Position());
    ready_ = true;
  }
  bool Ready() const { return ready_; }

  // Takes seconds since measuring began; call it only when Ready(). The first call only presses at
  // the grip, later ones move, and the finger is never lifted. At 0.165 s it is halfway to the
  // plate; at 0.58 s, a quarter turn into the circle, it is 60 pixels from the plate's point along
  // y.
  void At(double seconds) {
    constexpr double kReach = 0.33, kTurnsPerSecond = 1, kCircle = 60;  // s, turns, pixels
    if (!pressed_) {
      Input::Queue(InputEvent::PointerDown(grip_));
      pressed_ = true;
      return;
    }
    Vector2 at = plate_;
    if (seconds < kReach) {
      at = Vector2::LerpUnclamped(grip_, plate_, static_cast<float>(seconds / kReach));
    } else {
      const double angle = 2 * 3.14159265358979 * kTurnsPerSecond * (seconds - kReach);
      at = plate_ +
           Vector2{static_cast<float>(kCircle * std::cos(angle)), static_cast<float>(kCircle * std::sin(angle))};
    }
    Input::Queue(InputEvent::PointerMove(at));
  }

 private:
  Vector2 grip_, plate_;
  bool ready_ = false;
  bool pressed_ = false;
};

// Totals over the measured span, with cpu in seconds; frameMs is already a mean per frame.
struct ProbeResult {
  double frames = 0, drawn = 0, seconds = 0, cpu = 0, frameMs = 0;
};

// Runs this program as a probe; false when it did not report.
bool RunProbe(const std::string& display, ProbePlay play, ProbeResult& result) {
  int output[2];
  if (pipe(output) != 0) return false;
  std::vector<std::string> arguments{"/proc/self/exe", kWindowProbeOption, ProbePlayName(play)};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // These three replace the inherited entries of the same names, which the loop below leaves out
  // so that the child finds each name once.
  std::vector<std::string> variables{"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"};
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string entry = *variable;
    if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("SDL_VIDEODRIVER=", 0) != 0 &&
        entry.rfind("SDL_AUDIODRIVER=", 0) != 0)
      variables.push_back(entry);
  }
  // Pointers are taken only after the last push_back, since a growing vector would move its
  // strings and leave them dangling.
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end must go before reading: while it is open, read never
  // reports the end and the loop would hang once the child has exited.
  close(output[1]);
  std::string text;
  char buffer[256];
  // Read to the end before waiting for the child, which could otherwise block on a full pipe.
  for (ssize_t n; spawned == 0 && (n = read(output[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(output[0]);
  if (spawned != 0) return false;
  int status = 0;
  waitpid(child, &status, 0);
  // Success takes a normal exit with status 0 and all five figures, and the output must begin with
  // "frames".
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
         std::sscanf(text.c_str(), "frames %lf drawn %lf seconds %lf cpu %lf frame_ms %lf", &result.frames,
                     &result.drawn, &result.seconds, &result.cpu, &result.frameMs) == 5;
}

void BM_WindowedLevel(benchmark::State& state, ProbePlay play) {
  const char* display = std::getenv("LIPSTICK_BENCH_DISPLAY");
  if (display == nullptr) display = std::getenv("DISPLAY");
  // An empty LIPSTICK_BENCH_DISPLAY ends here too; DISPLAY is consulted only when the former is
  // unset.
  if (display == nullptr || *display == '\0') {
    state.SkipWithError("no X display (scripts/bench.sh starts Xvfb where it is installed)");
    return;
  }
  ProbeResult result;
  for (auto _ : state) {
    if (!RunProbe(display, play, result) || result.seconds <= 0) {
      state.SkipWithError("the windowed level did not run");
      break;
    }
    // The child's own measured span, which leaves out its start, the level's loading and the
    // settling.
    state.SetIterationTime(result.seconds);
  }
  state.counters["frames_per_s"] = result.frames / result.seconds;
  state.counters["drawn_per_s"] = result.drawn / result.seconds;
  // One core kept busy is 100, so several threads can exceed it: 7.5 CPU seconds in 5 seconds give
  // 150.
  state.counters["cpu_percent"] = 100 * result.cpu / result.seconds;
  state.counters["frame_ms"] = result.frameMs;
}
BENCHMARK_CAPTURE(BM_WindowedLevel, idle, ProbePlay::Idle)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowedLevel, still, ProbePlay::Still)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowedLevel, dragging, ProbePlay::Drag)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Stops the stage's animations where they are.
void StopAnimations() {
  for (Animator* animator : app::StageComponents<Animator>()) animator->SetEnabled(false);
  for (Animation* animation : app::StageComponents<Animation>()) animation->SetEnabled(false);
}

}  // namespace

const char* ProbePlayName(ProbePlay play) {
  switch (play) {
    case ProbePlay::Still: return "still";
    case ProbePlay::Drag: return "drag";
    case ProbePlay::Idle: break;
  }
  return "idle";
}

// The inverse of ProbePlayName. A name it does not know gives Idle, as "idle" itself does; the
// name must not be null.
ProbePlay ProbePlayNamed(const char* name) {
  for (ProbePlay play : {ProbePlay::Still, ProbePlay::Drag})
    if (std::string(name) == ProbePlayName(play)) return play;
  return ProbePlay::Idle;
}

// Returns 1 on failure, which RunProbe sees as a failed run; on success it never returns but ends
// the process. The seconds count from the end of settling.
int RunWindowProbe(ProbePlay play, double seconds) {
  const bool dragging = play == ProbePlay::Drag;
  EngineOptions options;
  options.assetsFolder = GameAssets();
  options.userFolder = std::filesystem::temp_directory_path() / "lipstick-bench-window";
  options.modules = app::GameModules();
  Engine engine(options);
  LevelUI::SetLevel(1);
  engine.GetStages().Load(LevelUI::Level());
  if (!Graphics::Open() || Graphics::Headless()) {
    std::fprintf(stderr, "window probe: no window\n");
    return 1;
  }
  using Clock = std::chrono::steady_clock;
  constexpr double kSettleSeconds = 1;
  const auto start = Clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  bool measuring = false;
  double measureStart = 0, cpuStart = 0, frameMsStart = 0;
  std::uint64_t drawnStart = 0;
  int frames = 0;
  Drag drag;
  app::RunFrameLoop(
      [&] {
        const double now = elapsed();
        // The first call at or after one second takes every baseline together, so loading and
        // settling drop out of the differences. Animations are stopped before the CPU reading.
        if (!measuring && now >= kSettleSeconds) {
          if (dragging && !drag.Ready()) drag = Drag();
          if (play == ProbePlay::Still) StopAnimations();
          measuring = true;
          measureStart = now;
          cpuStart = CpuSeconds();
          frameMsStart = app::FrameTimes().totalMs;
          drawnStart = Graphics::DrawnFrames();
        }
        // Tested before the frame is counted, so the call that ends the run adds no frame and
        // frames matches the engine.Frame() calls made while measuring.
        if (engine.QuitRequested() || (measuring && now - measureStart >= seconds)) return false;
        if (measuring && dragging && drag.Ready()) drag.At(now - measureStart);
        if (measuring) ++frames;
        engine.Frame();
        return true;
      },
      [] { return 0; });
  // The time that really passed, including any overrun of the last frame, so the rates are not
  // skewed by the requested length.
  const double measured = elapsed() - measureStart;
  const double cpu = CpuSeconds() - cpuStart;
  // Fails rather than report an undragged level as a dragged one.
  if (dragging && !drag.Ready()) {
    std::fprintf(stderr, "window probe: the level has no tool or plate\n");
    return 1;
  }
  // The frames' own time (the clock read around each, as a browser's page
  // measures its frames), beside the process's CPU.
  const double frameMs = frames > 0 ? (app::FrameTimes().totalMs - frameMsStart) / frames : 0;
  std::printf("frames %d drawn %llu seconds %.3f cpu %.3f frame_ms %.3f\n", frames,
              static_cast<unsigned long long>(Graphics::DrawnFrames() - drawnStart), measured, cpu, frameMs);
  // The figures are out; how the window closes is not measured here.
  std::fflush(stdout);
  // _Exit runs no destructors and flushes no streams, so without the flush before it the line,
  // buffered because stdout is a pipe, would be lost.
  std::_Exit(0);
}

}  // namespace bench
