// The benchmark program: Google Benchmark's runner with the engine's console
// log limited to warnings and errors, and, after the usual report, a table of
// the figures, each beside its goal. A ratio pairs each repetition of one
// benchmark with the repetition of the other that ran closest to it (run them
// interleaved, so that pairs ran close in time) and shows the median with the
// lowest and highest pair. Another output format (--benchmark_format=json)
// gets Google Benchmark's own report alone.
//
// Started as `lipstick_bench --window-probe idle|drag` it is the windowed
// benchmarks' probe instead (window_probe.h).
#include "window_probe.h"

#include "platform/base/log.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// One repetition of a benchmark: seconds per iteration, its counters, and
// when it was reported among all runs (repetitions are interleaved in a
// shuffled order, so a repetition's index says nothing of its time).
struct Repetition {
  double seconds = 0;
  std::map<std::string, double> counters;
  int order = 0;
};
// The repetitions of each benchmark by name (the function name and its arguments).
using Results = std::map<std::string, std::vector<Repetition>>;

// Builds the key that Goals() spells out by hand, such as "BM_PaintTick/1024/32/1". The library
// keeps the iteration count and the manual-time marker in other fields of the run name, so
// BM_DemoProcess is found under its plain name although it is registered with both.
std::string KeyOf(const benchmark::BenchmarkReporter::Run& run) {
  const auto& name = run.run_name;
  return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
}

// One row of the table: its values (one per repetition or pair), and its goal.
struct Goal {
  std::string figure;
  std::string unit;  // "x" for ratios, else the unit of the value
  std::function<std::vector<double>(const Results&)> values;
  enum class Bound { AtMost, AtLeast, None } bound = Bound::None;
  double limit = 0;
};

const std::vector<Repetition>& RepetitionsOf(const Results& results, const std::string& key) {
  static const std::vector<Repetition> none;
  const auto found = results.find(key);
  return found == results.end() ? none : found->second;
}

// Each repetition of the numerator over the repetition of the denominator
// that ran closest to it in time, each denominator used once.
auto Ratio(std::string numerator, std::string denominator, double denominatorScale = 1) {
  return [=](const Results& results) {
    std::vector<Repetition> below = RepetitionsOf(results, denominator);
    std::vector<double> ratios;
    for (const Repetition& above : RepetitionsOf(results, numerator)) {
      if (below.empty()) break;
      const auto nearest = std::min_element(below.begin(), below.end(), [&](const Repetition& a, const Repetition& b) {
        return std::abs(a.order - above.order) < std::abs(b.order - above.order);
      });
      if (nearest->seconds > 0) ratios.push_back(above.seconds / (nearest->seconds * denominatorScale));
      below.erase(nearest);
    }
    return ratios;
  };
}

auto Milliseconds(std::string key) {
  return [=](const Results& results) {
    std::vector<double> values;
    for (const Repetition& repetition : RepetitionsOf(results, key)) values.push_back(repetition.seconds * 1e3);
    return values;
  };
}

// A counter of each repetition.
auto Counter(std::string key, std::string name) {
  return [=](const Results& results) {
    std::vector<double> values;
    for (const Repetition& repetition : RepetitionsOf(results, key))
      if (const auto found = repetition.counters.find(name); found != repetition.counters.end())
        values.push_back(found->second);
    return values;
  };
}

// Game seconds played per wall second.
auto TimesRealTime(std::string key) {
  return [=](const Results& results) {
    std::vector<double> values;
    for (const Repetition& repetition : RepetitionsOf(results, key))
      if (const auto game = repetition.counters.find("game_s");
          game != repetition.counters.end() && repetition.seconds > 0)
        values.push_back(game->second / repetition.seconds);
    return values;
  };
}

std::vector<Goal> Goals() {
  using B = Goal::Bound;
  return {
      {"windowed level at 720x1280, dragging: frames drawn per second", "/s",
       Counter("BM_WindowedLevel/dragging", "drawn_per_s"), B::AtLeast, 59},
      {"windowed level at 720x1280, dragging: CPU, % of one core", "%",
       Counter("BM_WindowedLevel/dragging", "cpu_percent")},
      {"windowed level at 720x1280, idle (her idle animation): frames run per second", "/s",
       Counter("BM_WindowedLevel/idle", "frames_per_s"), B::AtMost, 61},
      {"windowed level at 720x1280, idle (her idle animation): frames drawn per second", "/s",
       Counter("BM_WindowedLevel/idle", "drawn_per_s")},
      {"windowed level at 720x1280, idle (her idle animation): CPU, % of one core", "%",
       Counter("BM_WindowedLevel/idle", "cpu_percent")},
      {"windowed level at 720x1280, nothing moving: frames drawn per second", "/s",
       Counter("BM_WindowedLevel/still", "drawn_per_s"), B::AtMost, 0.5},
      {"windowed level at 720x1280, nothing moving: CPU, % of one core", "%",
       Counter("BM_WindowedLevel/still", "cpu_percent"), B::AtMost, 10},
      {"level frame at 720x1280: fragments written / screen pixels (overdraw)", "x",
       Counter("BM_LevelFrameDrawn/result:0", "overdraw"), B::AtMost, 1.2},
      {"result screen at 720x1280: fragments written / screen pixels (overdraw)", "x",
       Counter("BM_LevelFrameDrawn/result:1", "overdraw"), B::AtMost, 1.2},
      {"level frame at 720x1280, drawn and finished (headless)", "ms", Milliseconds("BM_LevelFrameDrawn/result:0"),
       B::AtMost, 12},
      {"snapshot --frames 1 / the floor program (EGL, clear, read back, PNG)", "x",
       Ratio("BM_SnapshotProcess", "BM_SnapshotFloorProcess"), B::AtMost, 1.3},
      {"snapshot --frames 1 at 720x1280, from process start", "ms", Milliseconds("BM_SnapshotProcess")},
      {"the floor program at 720x1280, from process start", "ms", Milliseconds("BM_SnapshotFloorProcess")},
      {"read 600x750 of a 1080x1920 target into a texture / bare glReadPixels", "x",
       Ratio("BM_ReadIntoTexture/600/750", "BM_BareGlReadPixels/600/750"), B::AtMost, 1.5},
      {"read all of a 1080x1920 target into a texture / bare glReadPixels", "x",
       Ratio("BM_ReadIntoTexture/1080/1920", "BM_BareGlReadPixels/1080/1920"), B::AtMost, 1.5},
      {"frame with the result photo / ordinary frame, Level1 at 1080x1920", "x",
       Ratio("BM_LevelFrameWithPhoto", "BM_LevelFrame"), B::AtMost, 2},
      {"headless demo of the seven levels, game time / wall time", "x", TimesRealTime("BM_DemoProcess"), B::AtLeast,
       100},
      {"palette brush EmitRays r=32 / decal stamp r=32 (game assets)", "x",
       Ratio("BM_RayPointEmitRays/1024/32", "BM_DecalStamp/1024/32"), B::AtMost, 3},
      {"1024^2 paint texture: whole upload / upload of a moving r=32 tick's region", "x",
       Ratio("BM_PaintUpload/1024/32/whole:1", "BM_PaintUpload/1024/32/whole:0"), B::AtLeast, 20},
      {"256^2 texture (the plate at half size): whole upload / upload of a moving r=14 tick's region", "x",
       Ratio("BM_PaintUpload/256/14/whole:1", "BM_PaintUpload/256/14/whole:0")},
      {"decal stroke r=32 moving: time per swept pixel", "ns", Counter("BM_DecalStroke/1024/32", "ns_per_pixel")},
      {"decal stroke r=14 moving: time per swept pixel", "ns", Counter("BM_DecalStroke/256/14", "ns_per_pixel")},
      {"6,100 objects: frame without rendering", "ms", Milliseconds("BM_ScaleFrame/6100"), B::AtMost, 0.3},
      {"6,100 objects: unload", "ms", Milliseconds("BM_ScaleUnload/6100"), B::AtMost, 5},
      {"6,100 objects: load and first frame", "ms", Milliseconds("BM_ScaleLoad/6100")},
      {"load and first frame: 6,100 objects / 10 x 610", "x", Ratio("BM_ScaleLoad/6100", "BM_ScaleLoad/610", 10),
       B::AtMost, 1.5},
      {"frame without rendering: 6,100 objects / 10 x 610", "x", Ratio("BM_ScaleFrame/6100", "BM_ScaleFrame/610", 10),
       B::AtMost, 1.5},
      {"unload: 6,100 objects / 10 x 610", "x", Ratio("BM_ScaleUnload/6100", "BM_ScaleUnload/610", 10), B::AtMost, 1.5},
      {"level stage: load, first frame and the old stage's teardown", "ms", Milliseconds("BM_LevelStageLoad")},
      {"1024^2 texture: whole write and upload / 64x64 region", "x",
       Ratio("BM_TextureWholeWriteAndUpload/mips:0", "BM_TextureRegionWriteAndUpload/mips:0")},
  };
}

// Takes a copy because it sorts. The list must not be empty. An even count averages the middle
// two: 1, 2, 3, 10 gives 2.5.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string Format(double value, const std::string& unit) {
  char text[32];
  std::snprintf(text, sizeof text, value >= 100 ? "%.0f" : value >= 10 ? "%.1f" : value >= 1 ? "%.2f" : "%.3f", value);
  return unit == "x" ? std::string(text) + " x" : std::string(text) + " " + unit;
}

class GoalTableReporter final : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal.
  GoalTableReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> shown;
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0) {
        Repetition repetition;
        repetition.seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
        for (const auto& [name, counter] : run.counters) repetition.counters[name] = counter.value;
        repetition.order = reported_++;
        results_[KeyOf(run)].push_back(std::move(repetition));
      }
      // With repetitions only their summaries are shown; the table has the spread.
      if (run.repetitions <= 1 || run.run_type == Run::RT_Aggregate || run.error_occurred) shown.push_back(run);
    }
    if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-84s %9s %12s %23s %4s %4s\n", "figure", "goal", "median", "spread (min - max)", "reps", "met");
    for (const Goal& goal : Goals()) {
      const std::vector<double> values = goal.values(results_);
      std::string target = "-";
      if (goal.bound != Goal::Bound::None)
        target = (goal.bound == Goal::Bound::AtMost ? "<= " : ">= ") + Format(goal.limit, goal.unit);
      if (values.empty()) {
        std::printf("%-84s %9s %12s\n", goal.figure.c_str(), target.c_str(), "not run");
        continue;
      }
      const double median = Median(values);
      const auto [low, high] = std::minmax_element(values.begin(), values.end());
      const std::string spread = Format(*low, goal.unit) + " - " + Format(*high, goal.unit);
      const char* met = goal.bound == Goal::Bound::None                                                     ? ""
                        : (goal.bound == Goal::Bound::AtMost ? median <= goal.limit : median >= goal.limit) ? "yes"
                                                                                                            : "NO";
      std::printf("%-84s %9s %12s %23s %4zu %4s\n", goal.figure.c_str(), target.c_str(),
                  Format(median, goal.unit).c_str(), spread.c_str(), values.size(), met);
    }
  }

 private:
  Results results_;
  int reported_ = 0;
};

// The output format asked for on the command line; the goal table goes with
// the console format only.
std::string FormatAsked(int argc, char** argv) {
  const std::string option = "--benchmark_format=";
  std::string format = "console";
  for (int i = 1; i < argc; ++i)
    if (std::string argument = argv[i]; argument.rfind(option, 0) == 0) format = argument.substr(option.size());
  return format;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == bench::kWindowProbeOption) {
    platform::Log::SetConsoleEnabled(false);
    return bench::RunWindowProbe(bench::ProbePlayNamed(argv[2]), /*seconds=*/4);
  }
  // The engine's information messages would drown the report.
  platform::Log::SetConsoleEnabled(false);
  platform::Log::AddSink([](const platform::LogEntry& entry) {
    if (entry.level != platform::LogLevel::Info) std::fprintf(stderr, "%s\n", entry.message.c_str());
  });
  // Read before Google Benchmark takes its flags out of the arguments.
  const std::string format = FormatAsked(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (format == "console") {
    GoalTableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
  } else {
    benchmark::RunSpecifiedBenchmarks();
  }
  benchmark::Shutdown();
  return 0;
}
