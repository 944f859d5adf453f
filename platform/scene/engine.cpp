#include "platform/scene/engine.h"

#include "platform/base/log.h"
#include "platform/base/object_registry.h"
#include "platform/scene/data_asset.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_runtime.h"
#include "platform/scene/stages.h"
#include "platform/scene/transform.h"
#include "platform/storage/settings_store.h"
#include "platform/storage/storage.h"

#include <stdexcept>

namespace platform {

namespace {
Engine* current = nullptr;

std::vector<std::function<void()>>& StartHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}
}  // namespace

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      clock_(options_.clock ? options_.clock : std::make_shared<SystemClock>()),
      scheduler_(time_) {
  if (current != nullptr) throw std::logic_error("an engine exists already: there is one engine at a time");
  current = this;
  // The registry is made before the engine is, so that it outlives an engine
  // that is itself a static (destroyed at exit in the reverse order of making).
  ObjectRegistry::Instance();
  if (options_.assetsFolder.empty()) options_.assetsFolder = "assets";
  folders_ = std::make_unique<StorageFolders>(
      options_.userFolder.empty() ? StorageFolders::FromEnvironment(options_.assetsFolder)
                                  : StorageFolders::UnderRoot(options_.userFolder, options_.assetsFolder));
  settings_ = std::make_unique<SettingsStore>(folders_->settingsFile);
  resources_ = std::make_unique<Resources>(options_.assetsFolder / "resources");
  scene_ = std::make_unique<Scene>();
  stages_ = std::make_unique<Stages>(options_.assetsFolder / "stages");
  time_.realtimeStart = clock_->Seconds();
  lastFrameClock_ = time_.realtimeStart;
  // By index and up to the count at the start: a reset that registers another
  // must not invalidate this walk.
  auto& resets = StartHooks();
  for (size_t i = 0, count = resets.size(); i < count; ++i) resets[i]();
  BeginModule("scene");
  types_.Add<SceneObject, Component, Transform, Behaviour, DataAsset, TextAsset>();
  for (ModuleInit init : options_.modules) init(*this);
}

void Engine::AddStartHook(std::function<void()> reset) { StartHooks().push_back(std::move(reset)); }

bool Engine::BeginModule(std::string_view name, std::initializer_list<std::string_view> uses) {
  if (!modules_.emplace(name).second) return false;
  for (std::string_view used : uses)
    if (!HasModule(used))
      Log::Error("module {} uses {}, which is not registered before it: register {} first", name, used, used);
  return true;
}

bool Engine::HasModule(std::string_view name) const { return modules_.find(name) != modules_.end(); }

Engine::~Engine() {
  Quit();
  // Facilities go last, newest first: objects may have used them until now,
  // and a facility may use those made before it while it is destroyed.
  while (!services_.empty()) {
    auto [key, service] = std::move(services_.back());
    services_.pop_back();
    serviceIndex_.erase(key);
    service.reset();
  }
  current = nullptr;
}

Engine& Engine::Current() {
  if (current == nullptr) throw std::logic_error("no engine exists");
  return *current;
}

bool Engine::Exists() { return current != nullptr; }

void Engine::AddFrameHook(FramePhase phase, Hook hook) { hooks_.emplace_back(phase, std::move(hook)); }
void Engine::AddQuitHook(QuitHook hook) { quitHooks_.push_back(std::move(hook)); }

void Engine::RunHooks(FramePhase phase) {
  for (size_t i = 0; i < hooks_.size(); ++i) {
    if (hooks_[i].first != phase) continue;
    try {
      hooks_[i].second();
    } catch (const std::exception& e) {
      Log::Error("engine frame step: {}", e.what());
    }
  }
}

void Engine::Frame() {
  const double now = clock_->Seconds();
  const auto delta = static_cast<float>(now - lastFrameClock_);
  lastFrameClock_ = now;
  RunFrame(delta, now - time_.realtimeStart);
}

void Engine::Step(float deltaSeconds) {
  if (auto* manual = dynamic_cast<ManualClock*>(clock_.get())) manual->Advance(deltaSeconds);
  lastFrameClock_ = clock_->Seconds();
  RunFrame(deltaSeconds, lastFrameClock_ - time_.realtimeStart);
}

void Engine::StepAt(float unscaledDelta, double realtimeSinceStart) {
  if (auto* manual = dynamic_cast<ManualClock*>(clock_.get()))
    manual->Advance(time_.realtimeStart + realtimeSinceStart - manual->Seconds());
  lastFrameClock_ = clock_->Seconds();
  RunFrame(unscaledDelta, realtimeSinceStart);
}

void Engine::RunFrames(int frames, float deltaSeconds) {
  for (int i = 0; i < frames && !quit_; ++i) Step(deltaSeconds);
}

void Engine::RunFrame(float unscaledDelta, double realtimeSinceStart) {
  if (quit_) return;
  auto& registry = ObjectRegistry::Instance();
  inFrame_ = true;
  registry.SetInFrame(true);
  time_.BeginFrame(unscaledDelta, realtimeSinceStart);

  // 1. Input first, so that everything below sees this frame's keys and pointer.
  RunHooks(FramePhase::Events);
  RunHooks(FramePhase::Input);
  // 2. Components enabled since the last frame start before their first tick.
  scene_->RunStarts();
  // 3. Physics at its fixed rate: triggers are decided before the frame tick.
  RunHooks(FramePhase::Physics);
  // 4. The frame tick.
  scene_->RunUpdates();
  // 5. Invocations and routines see the state the frame tick left.
  scheduler_.RunUpdateWaits();
  // 6. Tweens and delayed calls.
  RunHooks(FramePhase::Tweens);
  // 7. Late tick, then animation sampling (animation events fire here).
  scene_->RunLateUpdates();
  RunHooks(FramePhase::Animation);
  // 8. Cameras, then the UI.
  RunHooks(FramePhase::Render);
  // 9. End-of-frame waits end with the frame that has just been rendered.
  scheduler_.RunEndOfFrameWaits();
  RunHooks(FramePhase::EndOfFrame);
  // 10. Last, because anything above may destroy objects or ask for a stage
  // and expects them gone by the next frame.
  registry.FlushDestroyed();
  if (stages_->RunPendingLoad()) registry.FlushDestroyed();

  registry.SetInFrame(false);
  inFrame_ = false;
}

void Engine::Quit() {
  if (quit_) return;
  quit_ = true;
  scene_->RunApplicationQuit();
  for (auto& hook : quitHooks_) hook();
  auto& registry = ObjectRegistry::Instance();
  registry.SetInFrame(false);
  scene_->DestroyObjects(/*keepSurvivors=*/false);
  scheduler_.Clear();
  resources_->UnloadAll();
  // Whatever is left (assets made at run time, templates nobody cached) goes
  // with the engine; a transform goes with its scene object.
  for (Object* object : registry.LiveObjects())
    if (dynamic_cast<Transform*>(object) == nullptr) registry.DestroyImmediate(object);
  registry.FlushDestroyed();
  // Every change was saved when it was made; one whose save failed gets
  // another try. An unchanged file is left as it is.
  if (settings_->HasUnsavedChanges()) settings_->Save();
}

}  // namespace platform
