// The engine: owns the stage, time, input, the scheduler and the frame.
//
// One frame, in this order:
//   1. input events are applied and pointer events dispatched
//   2. Start for components enabled since the last frame
//   3. physics steps at its fixed rate
//   4. Update (frame tick)
//   5. due invocations; routines waiting for the next frame, seconds or a condition
//   6. tweens and delayed calls
//   7. LateUpdate; animations are sampled
//   8. rendering
//   9. routines waiting for the end of the frame
//  10. deferred destructions; a requested stage load
//
// Facilities of later layers (physics, tweens, animation, rendering, pointer
// dispatch) plug in with AddFrameHook at their step.
//
// Registration is explicit. The engine knows its own scene types; every
// other module and library has one init function that registers its types,
// asset loaders and cloners, services and frame hooks on the engine it is
// given. A program writes the list of inits once, in dependency order
// (EngineOptions::modules: the engine's modules, its backends, then each
// library's), and the engine runs it as it is made. Hooks of the same phase
// run in the order they were added, so that list also orders them.
#pragma once

#include "platform/base/type_registry.h"
#include "platform/scene/scheduler.h"
#include "platform/scene/time.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class Scene;
class Stages;
class Resources;
class SettingsStore;
struct StorageFolders;

// Steps of the frame that facilities hook into, in frame order. Events and
// Input are both step 1: the window system queues its events, then the input
// state applies them and dispatches pointer events.
enum class FramePhase { Events, Input, Physics, Tweens, Animation, Render, EndOfFrame };

class Engine;
// A module's or library's init function (platform::RegisterRender,
// Brenn::Core::RegisterCore, ...).
using ModuleInit = void (*)(Engine&);

struct EngineOptions {
  // The folder with resources/ and stages/; empty: "assets" in the working
  // folder.
  std::filesystem::path assetsFolder;
  // Where the settings store, persistent data and cache live; empty means the
  // user's XDG folders.
  std::filesystem::path userFolder;
  // Null means the wall clock.
  std::shared_ptr<Clock> clock;
  int screenWidth = 720;
  int screenHeight = 1280;
  // A phone whose screen size and safe area to take (FindDeviceProfile);
  // empty: the screen size above, all of it safe.
  std::string device;
  // Draw off-screen even where a display exists (tests, snapshots).
  bool headless = false;
  // In a window, the screen takes the window's size as it changes (up to the
  // width of the screen size above's aspect, or exactly a device's aspect;
  // FollowingScreenSize in platform/render/window_mapping.h), and the safe
  // area the window's host gives. Otherwise the screen keeps its size and
  // the window shows it scaled to fit.
  bool screenFollowsWindow = false;
  // Headless, nobody sees the screen: a frame's screen is drawn only when it
  // is read or asked for (see Graphics::RenderFrame). True draws every
  // frame, as a window does, with the same results (to compare them, or to
  // measure the drawing).
  bool drawUnseenFrames = false;
  // The program's module list, run in order once the engine is made.
  std::vector<ModuleInit> modules;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that game code talks to. There is one at a time: making a
  // second while one exists throws std::logic_error, and so does Current()
  // when there is none.
  static Engine& Current();
  static bool Exists();

  // Runs one frame with the clock's delta (the app) ...
  void Frame();
  // ... or with a fixed delta, advancing a ManualClock by the same (tests) ...
  void Step(float deltaSeconds);
  // ... or with the delta and the real time since start that a recorded
  // frame had (replays); a ManualClock is set to that real time.
  void StepAt(float unscaledDelta, double realtimeSinceStart);
  void RunFrames(int frames, float deltaSeconds);
  bool InFrame() const { return inFrame_; }

  // Application quit: OnApplicationQuit on every behaviour, then everything
  // is destroyed. Runs once; the destructor calls it too.
  void Quit();
  // A quit asked for by the player (the window closed); the app's loop ends.
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quit_ || quitRequested_; }

  // Hooks of one phase run in the order they were added.
  using Hook = std::function<void()>;
  void AddFrameHook(FramePhase phase, Hook hook);
  using QuitHook = std::function<void()>;
  void AddQuitHook(QuitHook hook);

  // A module's init starts with this: true the first time `name` is
  // registered on this engine, false (the init then does nothing) when it
  // was already. A module it uses that is not registered yet is logged as an
  // error naming both, since the list is then out of order.
  bool BeginModule(std::string_view name, std::initializer_list<std::string_view> uses = {});
  bool HasModule(std::string_view name) const;

  // The classes this engine knows by name (stage files, data assets).
  TypeRegistry& Types() { return types_; }

  // Process-wide state of a library that must not outlive its engine (an
  // instance registry, cached singletons) registers a reset here on its
  // first use; every engine made afterwards runs the resets first, before
  // its modules. A program has one engine, but tests make many in one
  // process. A reset may register further resets; they run from the next
  // engine on.
  static void AddStartHook(std::function<void()> reset);
  // Per-engine state of a facility (the physics world, the renderer, ...):
  // made on first use, destroyed with the engine after every object, the
  // newest first (a service made by another's first use goes before it).
  template <typename T>
  T& Service() {
    if (T* found = FindService<T>()) return *found;
    auto made = std::make_shared<T>();
    T* service = made.get();
    services_.emplace_back(ServiceKey<T>(), std::move(made));
    serviceIndex_.emplace(ServiceKey<T>(), service);
    return *service;
  }
  template <typename T>
  T* FindService() {
    auto it = serviceIndex_.find(ServiceKey<T>());
    return it == serviceIndex_.end() ? nullptr : static_cast<T*>(it->second);
  }

  TimeState& GetTime() { return time_; }
  Scheduler& GetScheduler() { return scheduler_; }
  Scene& GetScene() { return *scene_; }
  Stages& GetStages() { return *stages_; }
  Resources& GetResources() { return *resources_; }
  SettingsStore& GetSettings() { return *settings_; }
  const StorageFolders& Folders() const { return *folders_; }
  const EngineOptions& Options() const { return options_; }
  Clock& GetClock() { return *clock_; }

 private:
  void RunFrame(float unscaledDelta, double realtimeSinceStart);
  void RunHooks(FramePhase phase);

  EngineOptions options_;
  std::shared_ptr<Clock> clock_;
  TimeState time_;
  Scheduler scheduler_;
  std::unique_ptr<StorageFolders> folders_;
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Stages> stages_;
  std::vector<std::pair<FramePhase, Hook>> hooks_;
  std::vector<QuitHook> quitHooks_;
  TypeRegistry types_;
  std::set<std::string, std::less<>> modules_;
  // A service is known by the address of a variable of its own, which is
  // distinct for every type, those of two files' anonymous namespaces with
  // the same name too (their type_info may compare equal by name).
  template <typename T>
  static const void* ServiceKey() {
    static const char key = 0;
    return &key;
  }
  // In the order they were made; destroyed in reverse.
  std::vector<std::pair<const void*, std::shared_ptr<void>>> services_;
  std::map<const void*, void*> serviceIndex_;
  double lastFrameClock_ = 0;
  bool inFrame_ = false;
  bool quit_ = false;
  bool quitRequested_ = false;
};

}  // namespace platform
