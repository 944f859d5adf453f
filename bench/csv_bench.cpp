// CsvParser2::Parse over a CSV file named by LIPSTICK_CSV_FILE, read into
// memory first. tools/bench_csv.py makes the file, runs this and Python's
// csv module on it, and prints both.
#include "libs/services/data/csv_parser2.h"

#include "platform/storage/storage.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void CsvParser2Parse(benchmark::State& state) {
  const char* file = std::getenv("LIPSTICK_CSV_FILE");
  const auto text = file != nullptr ? platform::Files::ReadText(file) : std::nullopt;
  if (!text) {
    state.SkipWithError("LIPSTICK_CSV_FILE names no readable file (tools/bench_csv.py makes one)");
    return;
  }
  size_t rows = 0;
  for (auto _ : state) {
    auto parsed = CsvParser2::Parse(*text);
    rows = parsed.size();
    benchmark::DoNotOptimize(parsed.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text->size()));
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(CsvParser2Parse)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
