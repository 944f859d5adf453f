// The benchmark program: Google Benchmark's runner with the engine's console
// log limited to warnings and errors, and, after the usual report, a table of
// the figures that have goals. A ratio pairs the repetitions of its two
// benchmarks by index (run them interleaved, so that each pair ran close in
// time) and shows the median with the lowest and highest pair.
#include "platform/base/log.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Seconds per iteration of each repetition, and the counters, by benchmark
// name (the function name and its arguments).
struct Measured {
  // Keyed by repetition index, so that a ratio can pair repetition 3 of one benchmark with
  // repetition 3 of another. An index may be absent when that run failed.
  std::map<int64_t, double> seconds;
  // Repetition index first, then counter name; TimesRealTime reads "game_s" from here.
  std::map<int64_t, std::map<std::string, double>> counters;
};
using Results = std::map<std::string, Measured>;

// Builds the key that Goals() spells out by hand, such as "BM_PaintTick/1024/32/1". The library
// keeps the iteration count and the manual-time marker in other fields of the run name, so
// BM_DemoProcess is found under its plain name although it is registered with both.
std::string KeyOf(const benchmark::BenchmarkReporter::Run& run) {
  const auto& name = run.run_name;
  return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
}

// One row of the table: a figure per repetition index, and its goal.
struct Goal {
  std::string figure;
  std::string unit;  // "x" for ratios, else the unit of the value
  // The value of one repetition, or nothing when a benchmark did not run.
  std::function<std::optional<double>(const Results&, int64_t)> value;
  // With None the row is still measured and printed, but its goal shows as "-" and its "met"
  // column stays blank.
  enum class Bound { AtMost, AtLeast, None } bound = Bound::None;
  // In the same unit as the figure: a plain ratio for "x", milliseconds for "ms". Not read when
  // the bound is None.
  double limit = 0;
};

// Looks up without inserting; an unknown benchmark and a missing repetition both give nothing,
// which the figures below pass on so that the repetition is left out.
std::optional<double> Seconds(const Results& results, const std::string& key, int64_t repetition) {
  const auto found = results.find(key);
  if (found == results.end()) return std::nullopt;
  const auto at = found->second.seconds.find(repetition);
  if (at == found->second.seconds.end()) return std::nullopt;
  return at->second;
}

auto Ratio(std::string numerator, std::string denominator, double denominatorScale = 1) {
  return [=](const Results& results, int64_t repetition) -> std::optional<double> {
    const auto a = Seconds(results, numerator, repetition);
    const auto b = Seconds(results, denominator, repetition);
    // A pair counts only when both sides ran at this index and the divisor is positive.
    if (!a || !b || *b <= 0) return std::nullopt;
    return *a / (*b * denominatorScale);
  };
}

auto Milliseconds(std::string key) {
  return [=](const Results& results, int64_t repetition) -> std::optional<double> {
    const auto s = Seconds(results, key, repetition);
    return s ? std::optional(*s * 1e3) : std::nullopt;
  };
}

// Game seconds played per wall second.
auto TimesRealTime(std::string key) {
  return [=](const Results& results, int64_t repetition) -> std::optional<double> {
    const auto s = Seconds(results, key, repetition);
    const auto found = results.find(key);
    // This test has to come before `found` is dereferenced: a value in `s` proves that the key is
    // in the results.
    if (!s || *s <= 0) return std::nullopt;
    const auto counters = found->second.counters.find(repetition);
    if (counters == found->second.counters.end() || !counters->second.count("game_s")) return std::nullopt;
    // The demo benchmark sets the counter to frames / 60, so 6,000 frames give 100 game seconds;
    // played in 0.5 wall seconds, that is 200 x.
    return counters->second.at("game_s") / *s;
  };
}

// The names must match KeyOf's output exactly, arguments and their order included; a misspelt one
// raises no error and its row just reads "not run". Rows print in this order.
std::vector<Goal> Goals() {
  using B = Goal::Bound;
  return {
      {"read 600x750 of a 1080x1920 target into a texture / bare glReadPixels", "x",
       Ratio("BM_ReadIntoTexture/600/750", "BM_BareGlReadPixels/600/750"), B::AtMost, 1.5},
      {"read all of a 1080x1920 target into a texture / bare glReadPixels", "x",
       Ratio("BM_ReadIntoTexture/1080/1920", "BM_BareGlReadPixels/1080/1920"), B::AtMost, 1.5},
      {"frame with the result photo / ordinary frame, Level1 at 1080x1920", "x",
       Ratio("BM_LevelFrameWithPhoto", "BM_LevelFrame"), B::AtMost, 2},
      {"headless demo of the seven levels, game time / wall time", "x", TimesRealTime("BM_DemoProcess"), B::AtLeast,
       100},
      {"snapshot --frames 1 at 720x1280, from process start", "ms", Milliseconds("BM_SnapshotProcess"), B::AtMost, 60},
      {"palette brush EmitRays r=32 / decal stamp r=32", "x",
       Ratio("BM_RayPointEmitRays/1024/32", "BM_DecalStamp/1024/32"), B::AtMost, 3},
      {"paint tick 1024^2 r=32 moving: whole upload / changed region", "x",
       Ratio("BM_PaintTickWholeUpload/1024/32/1", "BM_PaintTick/1024/32/1"), B::AtLeast, 20},
      {"paint tick 1024^2 r=32 still: whole upload / changed region", "x",
       Ratio("BM_PaintTickWholeUpload/1024/32/0", "BM_PaintTick/1024/32/0")},
      {"paint tick 256^2 r=14 (the plate) moving: whole upload / changed region", "x",
       Ratio("BM_PaintTickWholeUpload/256/14/1", "BM_PaintTick/256/14/1")},
      {"paint tick 256^2 r=14 (the plate) still: whole upload / changed region", "x",
       Ratio("BM_PaintTickWholeUpload/256/14/0", "BM_PaintTick/256/14/0")},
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

// Collects timings while the benchmarks run and judges them at the end. Both overrides call the
// base class, which prints the usual report.
class GoalTableReporter final : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal.
  GoalTableReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

  // The library calls this repeatedly as benchmarks complete, so results are added to those
  // already held.
  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> shown;
    for (const Run& run : runs) {
      // Summaries such as the mean are not repetitions and must not enter the table; the iteration
      // check also protects the division below.
      if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0) {
        const int64_t repetition = std::max<int64_t>(run.repetition_index, 0);
        Measured& measured = results_[KeyOf(run)];
        // The accumulated time covers all iterations, so 0.5 s over 5 iterations is stored as 0.1.
        // For benchmarks with manual timing it is the time they set themselves.
        measured.seconds[repetition] = run.real_accumulated_time / static_cast<double>(run.iterations);
        for (const auto& [name, counter] : run.counters) measured.counters[repetition][name] = counter.value;
      }
      // With repetitions only their summaries are shown; the table has the spread.
      if (run.repetitions <= 1 || run.run_type == Run::RT_Aggregate || run.error_occurred) shown.push_back(run);
    }
    if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-74s %9s %12s %23s %4s %4s\n", "figure", "goal", "median", "spread (min - max)", "reps", "met");
    for (const Goal& goal : Goals()) {
      std::vector<double> values;
      // The figures do not tell how many repetitions exist, so each index is tried and those
      // without a value are skipped.
      for (int64_t repetition = 0; repetition < 1000; ++repetition)
        if (const auto value = goal.value(results_, repetition)) values.push_back(*value);
      std::string target = "-";
      if (goal.bound != Goal::Bound::None)
        target = (goal.bound == Goal::Bound::AtMost ? "<= " : ">= ") + Format(goal.limit, goal.unit);
      // Median and the dereferenced minimum and maximum below need at least one value.
      if (values.empty()) {
        std::printf("%-74s %9s %12s\n", goal.figure.c_str(), target.c_str(), "not run");
        continue;
      }
      const double median = Median(values);
      const auto [low, high] = std::minmax_element(values.begin(), values.end());
      const std::string spread = Format(*low, goal.unit) + " - " + Format(*high, goal.unit);
      // Judged on the unrounded median, limit included: 1.504 prints as "1.50 x" yet misses a goal
      // of at most 1.5.
      const char* met = goal.bound == Goal::Bound::None                                                     ? ""
                        : (goal.bound == Goal::Bound::AtMost ? median <= goal.limit : median >= goal.limit) ? "yes"
                                                                                                            : "NO";
      std::printf("%-74s %9s %12s %23s %4zu %4s\n", goal.figure.c_str(), target.c_str(),
                  Format(median, goal.unit).c_str(), spread.c_str(), values.size(), met);
    }
  }

 private:
  // Filled by ReportRuns, read by Finalize.
  Results results_;
};

}  // namespace

// The exit code does not depend on the goals: a missed one shows only in the table.
int main(int argc, char** argv) {
  // The engine's information messages would drown the report.
  platform::Log::SetConsoleEnabled(false);
  // Goes to stderr, apart from the report on stdout.
  platform::Log::AddSink([](const platform::LogEntry& entry) {
    if (entry.level != platform::LogLevel::Info) std::fprintf(stderr, "%s\n", entry.message.c_str());
  });
  // Removes the flags it knows from argv, so whatever is left for the next check is a mistake and
  // ends the program before anything runs.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  GoalTableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
