/*
 * Logs the streaming-assets path at the start, then polls two keys each frame; stage loads go
 * through GoScence, which is also registered as an operation under its name.
 */
#include "game/test_memory.h"

#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/scene/engine.h"
#include "platform/scene/stages.h"
#include "platform/storage/memory_snapshot.h"
#include "platform/storage/storage.h"

LIPSTICK_REGISTER(TestMemory, "TestMemory", [](auto& t) { t.Op("GoScence", &TestMemory::GoScence); });

namespace {
std::string StreamingAssetsPath() { return platform::Engine::Current().Folders().streamingAssets.string(); }
}  // namespace

void TestMemory::Start() { platform::Log::Info("{}", StreamingAssetsPath()); }

void TestMemory::Update() {
  using platform::Input;
  using platform::Key;
  if (Input::GetKeyDown(Key::L)) {
    // The object's name comes from the stage: it stays a name inside the folder.
    const auto file =
        platform::SafeJoin(platform::Engine::Current().Folders().streamingAssets, GetSceneObject()->Name() + ".snap");
    // An object named "Level" gives "Level.snap" in the folder. When SafeJoin yields no path, the
    // problem is logged and nothing is written.
    if (file) {
      platform::WriteMemorySnapshot(*file);
    } else {
      platform::LogMissing(*this, "its object's name", "not a file name inside the folder; no snapshot is written");
    }
  }
  // With both keys pressed in one frame, the snapshot comes before the stage load.
  if (Input::GetKeyDown(Key::M)) GoScence("SampleScene");
}

void TestMemory::GoScence(const std::string& _name) { platform::Stages::Current().Load(_name); }
