#include "platform/scene/stages.h"

#include "platform/base/log.h"
#include "platform/base/object_registry.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_runtime.h"
#include "platform/scene/stage_file.h"
#include "platform/storage/storage.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace platform {

Stages::Stages(std::filesystem::path stageFolder) : folder_(std::move(stageFolder)) {
  const auto file = folder_ / "build_list.json";
  if (!Files::Exists(file)) return;  // a project without stages
  auto text = Files::ReadText(file);
  if (!text) return;
  try {
    const auto document = nlohmann::json::parse(*text);
    // Names read before a malformed entry stay in the list, with their indices.
    for (const auto& name : document.at("stages")) buildList_.push_back(name.get<std::string>());
  } catch (const std::exception& e) {
    Log::Error("{}: the build list must be {{\"stages\": [names]}}: {}", file.string(), e.what());
  }
}

Stages& Stages::Current() { return Engine::Current().GetStages(); }

void Stages::Load(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= StageCount()) {
    Log::Error("Stages->Load: no stage has the build index [{}] (the build list has {})", buildIndex, StageCount());
    return;
  }
  Load(buildList_[static_cast<size_t>(buildIndex)]);
}

void Stages::Load(std::string_view name) {
  // A load asked for while a stage loads (by a component waking in it) waits
  // like one asked for in a frame: loading inside the load would never end.
  if (Engine::Current().InFrame() || loading_) {
    pending_ = std::string(name);
    return;
  }
  LoadNow(std::string(name));
}

bool Stages::RunPendingLoad() {
  if (!pending_) return false;
  const std::string name = std::move(*pending_);
  // Cleared before the load runs: a request made while the new stage wakes must stay for later,
  // not be wiped here.
  pending_.reset();
  return LoadNow(name);
}

std::filesystem::path Stages::StageFile(std::string_view name) const {
  auto file = SafeJoin(folder_, std::string(name) + ".json");
  // An empty path stands for a name that SafeJoin refused; LoadNow reports it like an unreadable
  // file.
  return file ? *file : std::filesystem::path();
}

bool Stages::LoadNow(const std::string& name) {
  const auto file = StageFile(name);
  auto text = file.empty() ? std::nullopt : Files::ReadText(file, StageLoader::kMaxFileBytes);
  if (!text) {
    Log::Error("Stage '{}': cannot read the stage file '{}'", name, file.string());
    return false;
  }
  // Assets the new file makes (inline clips, materials) belong to the new stage.
  auto& registry = ObjectRegistry::Instance();
  const int oldSerial = registry.CurrentStageSerial();
  std::vector<SceneObject*> roots;
  std::string error;
  {
    ObjectRegistry::SerialScope newStage(oldSerial + 1);
    if (!StageLoader::Parse(*text, file.string(), roots, error)) {
      Log::Error("Stage '{}' not loaded: {}", name, error);
      return false;
    }
  }

  Scene::Current().DestroyObjects(/*keepSurvivors=*/true);
  // The old stage's assets; its scene objects and components have gone with
  // their roots, or live on with a surviving one.
  for (Object* object : registry.LiveObjects()) {
    if (object->StageSerial() != oldSerial || object->SurvivesStageLoads()) continue;
    const TypeInfo& type = object->Type();
    if (!type.IsA(SceneObject::StaticType()) && !type.IsA(Component::StaticType())) registry.DestroyImmediate(object);
  }
  registry.SetCurrentStageSerial(oldSerial + 1);

  activeName_ = name;
  ++loadCount_;
  loading_ = true;
  for (SceneObject* root : roots) StageLoader::EnterStage(root, nullptr);
  loading_ = false;
  return true;
}

int Stages::ActiveBuildIndex() const { return BuildIndexOf(activeName_); }

// A name listed twice gives its first index.
int Stages::BuildIndexOf(std::string_view name) const {
  auto it = std::find(buildList_.begin(), buildList_.end(), name);
  return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

}  // namespace platform
