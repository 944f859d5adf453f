// The core library's hot reads: a singleton's Instance() once it exists (a
// static read and a liveness test), a debug switch with the master switch on,
// a container lookup, and a non-repeating draw.
#include "app/module_list.h"
#include "libs/core/collections/non_repeat_random.h"
#include "libs/core/debug/common_debug_data.h"
#include "libs/core/instance_container.h"
#include "libs/core/singleton/default_singletons.h"

#include "platform/base/log.h"
#include "platform/scene/engine.h"
#include "platform/storage/storage.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

using namespace platform;

namespace {

class BenchMono : public Brenn::Core::Singleton::MonoDefaultSingleton<BenchMono> {
  LIPSTICK_OBJECT(BenchMono, Brenn::Core::Singleton::MonoDefaultSingleton<BenchMono>)
};
LIPSTICK_REGISTER(BenchMono, "Bench.BenchMono");

class BenchPlain : public Brenn::Core::Singleton::GeneralDefaultSingleton<BenchPlain> {};

// A headless engine whose debug settings have the master switch and the
// frame-rate display on.
class CoreEngine {
 public:
  // Both settings files are written before the engine is made, so they are in place for whatever
  // it reads from its assets folder. The second file names the first as "debug/common", its path
  // below resources without the .asset.json ending.
  CoreEngine() : root_(std::filesystem::temp_directory_path() / "lipstick-core-bench") {
    const auto resources = root_ / "resources" / "debug";
    std::filesystem::create_directories(resources);
    Files::WriteText(resources / "common.asset.json",
                     R"({"type": "Brenn.Core.CommonDebugData", "settings": {"m_IsFpsHudEnable": true}})");
    Files::WriteText(resources / "debug_settings.asset.json",
                     R"({"type": "Brenn.Core.DebugSettings", "isEnabled": true,
                         "moduleDatas": [{"resource": "debug/common"}]})");
    EngineOptions options;
    options.assetsFolder = root_;
    options.userFolder = root_ / "user";
    options.clock = std::make_shared<ManualClock>();
    options.headless = true;
    options.modules = app::GameModules();
    engine_ = std::make_unique<Engine>(options);
  }
  ~CoreEngine() {
    // Members are destroyed only after this body has run, so the engine is reset by hand: it must
    // be gone before its assets and user folders, both under root_, are deleted.
    engine_.reset();
    std::filesystem::remove_all(root_);
  }

 private:
  std::filesystem::path root_;
  std::unique_ptr<Engine> engine_;
};

void BM_ComponentSingletonInstance(benchmark::State& state) {
  CoreEngine engine;
  // This first call comes before the loop, where the timing starts, so creating the singleton is
  // not measured.
  BenchMono::Instance();
  for (auto _ : state) benchmark::DoNotOptimize(BenchMono::Instance());
}
BENCHMARK(BM_ComponentSingletonInstance);

void BM_PlainSingletonInstance(benchmark::State& state) {
  CoreEngine engine;
  BenchPlain::Instance();
  for (auto _ : state) benchmark::DoNotOptimize(BenchPlain::Instance());
}
BENCHMARK(BM_PlainSingletonInstance);

void BM_DebugSwitchRead(benchmark::State& state) {
  CoreEngine engine;
  // Read once ahead of the loop, so that work done only on a first read stays out of the timing.
  bool on = Brenn::Core::CommonDebugData::FpsHUDEable();
  for (auto _ : state) {
    on = Brenn::Core::CommonDebugData::FpsHUDEable();
    benchmark::DoNotOptimize(on);
  }
  // Checked after the timing: had the settings not taken effect, the loop would have timed the
  // switched-off path, so the run is reported as an error and not as a figure.
  if (!on) state.SkipWithError("the switch should read true");
}
BENCHMARK(BM_DebugSwitchRead);

void BM_InstanceContainerGet(benchmark::State& state) {
  CoreEngine engine;
  // Bound once outside the loop; the loop times only the lookup by type.
  Brenn::Core::InstanceContainer::Bind(std::make_shared<int>(3));
  for (auto _ : state) benchmark::DoNotOptimize(Brenn::Core::InstanceContainer::Get<int>());
}
BENCHMARK(BM_InstanceContainerGet);

void BM_NonRepeatRandomId(benchmark::State& state) {
  Brenn::Core::NonRepeatRandom random(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(random.RandomId());
}
// Runs as two benchmarks, constructing the generator with 8 and with 1000, so a draw whose cost
// grows with that number shows up as a difference between them.
BENCHMARK(BM_NonRepeatRandomId)->Arg(8)->Arg(1000);

}  // namespace
