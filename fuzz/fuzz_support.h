// What every fuzz target shares: one quiet, headless engine for the whole
// run, on a scratch copy of the shipped resources (so that a fuzzed file's
// {"resource": path} references find real assets) in a folder of its own.
#pragma once

#include "app/module_list.h"
#include "platform/base/log.h"
#include "platform/base/object_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/resources.h"
#include "platform/storage/storage.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace fuzzing {

// A scratch folder of this process on a memory file system where there is
// one: the targets write each input to a file, and saves flush to the disk.
// libFuzzer ends its processes without running destructors, so the folders
// of processes that are gone are removed here.
inline std::filesystem::path ScratchFolder() {
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  const std::string prefix = "lipstick-fuzz-";
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(base, ignored)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const std::string pid = name.substr(prefix.size());
    if (pid.find_first_not_of("0123456789") == std::string::npos && !std::filesystem::exists("/proc/" + pid))
      std::filesystem::remove_all(entry.path(), ignored);
  }
  const auto folder = base / (prefix + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  return folder;
}

// Messages are what the fuzzer provokes by the million; nobody reads them.
inline void Quiet() {
  static const bool muted = [] {
    platform::Log::SetConsoleEnabled(false);
    return true;
  }();
  (void)muted;
}

inline std::span<const std::uint8_t> Bytes(const std::uint8_t* data, size_t size) { return {data, size}; }
inline std::string Text(const std::uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

class FuzzEngine {
 public:
  // The engine of the run, made on first use: headless, with a small screen.
  static FuzzEngine& Get() {
    static FuzzEngine instance;
    return instance;
  }

  platform::Engine& Engine() { return *engine_; }
  const std::filesystem::path& Assets() const { return assets_; }

  // Drops every loaded resource and the memory of every destroyed object: a
  // target that runs no frame would otherwise keep each input's assets.
  void UnloadAll() {
    engine_->GetResources().UnloadAll();
    platform::ObjectRegistry::Instance().FlushDestroyed();
  }

  // Writes a file under the assets folder (resources/..., stages/...).
  void Write(const std::string& relative, std::span<const std::uint8_t> bytes) const {
    platform::Files::WriteBytes(assets_ / relative, bytes);
  }
  void Write(const std::string& relative, std::string_view text) const {
    Write(relative, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  }

 private:
  FuzzEngine() : root_(ScratchFolder()), assets_(root_ / "assets") {
    Quiet();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::filesystem::create_directories(assets_ / "stages");
    // A stage to go back to after each input.
    Write("stages/Empty.json", std::string_view(R"({"objects": []})"));
    std::filesystem::copy(LIPSTICK_ASSETS_DIR "/resources", assets_ / "resources",
                          std::filesystem::copy_options::recursive);
    platform::EngineOptions options;
    options.assetsFolder = assets_;
    options.userFolder = root_ / "user";
    options.clock = std::make_shared<platform::ManualClock>();
    options.headless = true;
    options.modules = app::GameModules();
    options.screenWidth = 72;
    options.screenHeight = 128;
    engine_ = std::make_unique<platform::Engine>(options);
  }
  ~FuzzEngine() {
    engine_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  std::filesystem::path root_;
  std::filesystem::path assets_;
  std::unique_ptr<platform::Engine> engine_;
};

}  // namespace fuzzing
