#include "platform/scene/scene_runtime.h"

#include "platform/base/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

#include <algorithm>

namespace platform {

Scene& Scene::Current() { return Engine::Current().GetScene(); }

void Scene::AddRoot(SceneObject* object) {
  if (std::find(roots_.begin(), roots_.end(), object) == roots_.end()) roots_.push_back(object);
}

void Scene::RemoveRoot(SceneObject* object) { std::erase(roots_, object); }

void Scene::Register(Behaviour* behaviour) { behaviours_.push_back(behaviour); }

void Scene::Unregister(Behaviour* behaviour) {
  // Cleared in place so that running walks keep their indices; compacted
  // when enough slots are empty.
  auto it = std::find(behaviours_.rbegin(), behaviours_.rend(), behaviour);
  if (it != behaviours_.rend()) {
    *it = nullptr;
    ++unregistered_;
  }
  std::replace(startQueue_.begin(), startQueue_.end(), behaviour, static_cast<Behaviour*>(nullptr));
}

void Scene::QueueStart(Behaviour* behaviour) { startQueue_.push_back(behaviour); }

size_t Scene::BehaviourCount() const { return behaviours_.size() - unregistered_; }

void Scene::RunStarts() {
  while (!startQueue_.empty()) {
    const auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (Behaviour* behaviour : queue) {
      if (behaviour == nullptr || behaviour->IsDestroyed()) continue;
      behaviour->startQueued_ = false;
      if (behaviour->started_) continue;
      if (!behaviour->IsActiveAndEnabled()) continue;  // queued again at its next enable
      behaviour->started_ = true;
      RunGuarded(*behaviour, "Start", [behaviour] { behaviour->Start(); });
    }
  }
}

template <typename Callback>
void Scene::ForEachRunning(Callback callback) {
  const size_t count = behaviours_.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* behaviour = behaviours_[i];
    if (behaviour == nullptr || !behaviour->started_ || !behaviour->IsActiveAndEnabled()) continue;
    callback(behaviour);
  }
  if (unregistered_ > 64 && unregistered_ * 2 > behaviours_.size()) {
    std::erase(behaviours_, nullptr);
    unregistered_ = 0;
  }
}

void Scene::RunUpdates() {
  ForEachRunning([](Behaviour* b) { RunGuarded(*b, "Update", [b] { b->Update(); }); });
}

void Scene::RunLateUpdates() {
  ForEachRunning([](Behaviour* b) { RunGuarded(*b, "LateUpdate", [b] { b->LateUpdate(); }); });
}

void Scene::RunFixedUpdates() {
  ForEachRunning([](Behaviour* b) { RunGuarded(*b, "FixedUpdate", [b] { b->FixedUpdate(); }); });
}

void Scene::RunApplicationQuit() {
  const auto behaviours = behaviours_;
  for (Behaviour* behaviour : behaviours) {
    if (behaviour == nullptr || behaviour->IsDestroyed()) continue;
    RunGuarded(*behaviour, "OnApplicationQuit", [behaviour] { behaviour->OnApplicationQuit(); });
  }
}

void Scene::DestroyObjects(bool keepSurvivors) {
  const auto roots = roots_;
  for (SceneObject* root : roots) {
    if (keepSurvivors && root->SurvivesStageLoads()) continue;
    ObjectRegistry::Instance().DestroyImmediate(root);
  }
  if (!keepSurvivors) {
    behaviours_.clear();
    startQueue_.clear();
    unregistered_ = 0;
  }
}

void LogCallbackError(const Object& component, const char* callback, const std::exception_ptr& error) {
  const auto* asComponent = dynamic_cast<const Component*>(&component);
  const std::string where = asComponent != nullptr
                                ? Describe(*asComponent)
                                : fmt::format("{} '{}'", component.Type().simpleName, component.Name());
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Error("{}, {}: {}", where, callback, e.what());
  } catch (...) {
    Log::Error("{}, {}: unknown exception", where, callback);
  }
}

}  // namespace platform
