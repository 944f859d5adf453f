/*
 * Holds the running stage's lists and drives the callbacks of its behaviours. Objects carry their
 * own index into the root and behaviour lists, so leaving one means writing nullptr into a slot
 * and counting a hole. RunStarts sets the started flag that ForEachRunning demands before it makes
 * an update callback. Callbacks run through RunGuarded, so what they throw ends in
 * LogCallbackError and the walk goes on.
 */
#include "platform/scene/scene_runtime.h"

#include "platform/base/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

#include <algorithm>

namespace platform {

Scene& Scene::Current() { return Engine::Current().GetScene(); }

const std::vector<SceneObject*>& Scene::Roots() {
  // The result refers to the live list, so a caller that adds or removes roots while looping needs
  // a copy, as DestroyObjects takes.
  if (rootHoles_ > 0) CloseRootHoles();
  return roots_;
}

void Scene::AddRoot(SceneObject* object) {
  if (object->rootIndex_ != SceneObject::kNotARoot) return;
  object->rootIndex_ = roots_.size();
  roots_.push_back(object);
  HierarchyChanged();
}

void Scene::RemoveRoot(SceneObject* object) {
  const size_t index = object->rootIndex_;
  if (index == SceneObject::kNotARoot) return;
  // With roots A, B, C, removing B leaves A, nullptr, C; C's index 2 stays right until
  // CloseRootHoles makes it 1.
  roots_[index] = nullptr;
  object->rootIndex_ = SceneObject::kNotARoot;
  ++rootHoles_;
  HierarchyChanged();
}

void Scene::CloseRootHoles() {
  std::erase(roots_, nullptr);
  // RemoveRoot trusts this index without comparing the slot, so it must be rewritten whenever
  // entries shift.
  for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->rootIndex_ = i;
  rootHoles_ = 0;
}

void Scene::Register(Behaviour* behaviour) {
  behaviour->sceneIndex_ = behaviours_.size();
  behaviours_.push_back(behaviour);
  behaviour->frameCallbacks_ = behaviour->Type().traits;
  if (behaviour->frameCallbacks_ == 0) return;
  behaviour->tickIndex_ = ticking_.size();
  ticking_.push_back(behaviour);
}

void Scene::Unregister(Behaviour* behaviour) {
  // Cleared in place so that running walks keep their indices.
  const size_t index = behaviour->sceneIndex_;
  // A second call finds nullptr, another behaviour or an index past the end, so no hole is counted
  // twice.
  if (index >= behaviours_.size() || behaviours_[index] != behaviour) return;
  behaviours_[index] = nullptr;
  ++unregistered_;
  const size_t tick = behaviour->tickIndex_;
  if (behaviour->frameCallbacks_ != 0 && tick < ticking_.size() && ticking_[tick] == behaviour) {
    ticking_[tick] = nullptr;
    ++tickingHoles_;
  }
}

void Scene::CloseBehaviourHoles() {
  std::erase(behaviours_, nullptr);
  for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->sceneIndex_ = i;
  unregistered_ = 0;
  CloseTickingHoles();
}

void Scene::CloseTickingHoles() {
  std::erase(ticking_, nullptr);
  for (size_t i = 0; i < ticking_.size(); ++i) ticking_[i]->tickIndex_ = i;
  tickingHoles_ = 0;
}

void Scene::QueueStart(Behaviour* behaviour) { startQueue_.emplace_back(behaviour); }

size_t Scene::BehaviourCount() const { return behaviours_.size() - unregistered_; }

void Scene::RunStarts() {
  while (!startQueue_.empty()) {
    // Moving the queue out lets a Start that queues more behaviours append to startQueue_ without
    // disturbing this loop; the outer loop then takes the new batch.
    const auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (const Ref<Behaviour>& queued : queue) {
      Behaviour* behaviour = queued.Get();
      if (behaviour == nullptr) continue;
      behaviour->startQueued_ = false;
      if (behaviour->started_) continue;
      if (!behaviour->IsActiveAndEnabled()) continue;  // queued again at its next enable
      // Set before the call, so a Start that throws is not tried again and the behaviour still
      // gets its updates.
      behaviour->started_ = true;
      RunGuarded(*behaviour, "Start", [behaviour] { behaviour->Start(); });
    }
  }
}

template <typename Callback>
void Scene::ForEachRunning(unsigned defines, Callback callback) {
  // Slots are reached by index up to a fixed count, because a callback may register behaviours and
  // make ticking_ reallocate.
  const size_t count = ticking_.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* behaviour = ticking_[i];
    if (behaviour == nullptr || (behaviour->frameCallbacks_ & defines) == 0 || !behaviour->started_ ||
        !behaviour->IsActiveAndEnabled())
      continue;
    callback(behaviour);
  }
  // Needs more than 64 holes that also fill over half the list: 100 holes in 150 slots are closed,
  // 100 in 300 stay.
  if (unregistered_ > 64 && unregistered_ * 2 > behaviours_.size()) CloseBehaviourHoles();
  if (tickingHoles_ > 64 && tickingHoles_ * 2 > ticking_.size()) CloseTickingHoles();
}

void Scene::RunUpdates() {
  ForEachRunning(kDefinesUpdate, [](Behaviour* b) { RunGuarded(*b, "Update", [b] { b->Update(); }); });
}

void Scene::RunLateUpdates() {
  ForEachRunning(kDefinesLateUpdate, [](Behaviour* b) { RunGuarded(*b, "LateUpdate", [b] { b->LateUpdate(); }); });
}

void Scene::RunFixedUpdates() {
  ForEachRunning(kDefinesFixedUpdate, [](Behaviour* b) { RunGuarded(*b, "FixedUpdate", [b] { b->FixedUpdate(); }); });
}

void Scene::RunApplicationQuit() {
  // Unregister does not clear slots in this copy, hence the IsDestroyed test. Inactive and
  // unstarted behaviours are called too.
  const auto behaviours = behaviours_;
  for (Behaviour* behaviour : behaviours) {
    if (behaviour == nullptr || behaviour->IsDestroyed()) continue;
    RunGuarded(*behaviour, "OnApplicationQuit", [behaviour] { behaviour->OnApplicationQuit(); });
  }
}

void Scene::DestroyObjects(bool keepSurvivors) {
  const auto roots = Roots();
  for (SceneObject* root : roots) {
    if (keepSurvivors && root->SurvivesStageLoads()) continue;
    ObjectRegistry::Instance().DestroyImmediate(root);
  }
  CloseRootHoles();
  if (keepSurvivors) {
    // startQueue_ is kept on this path, since survivors may still be waiting for Start.
    CloseBehaviourHoles();
  } else {
    behaviours_.clear();
    ticking_.clear();
    startQueue_.clear();
    unregistered_ = 0;
    tickingHoles_ = 0;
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
