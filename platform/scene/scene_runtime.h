// The running stage: its top-level scene objects in order, the behaviours
// that have woken, and the queue of behaviours waiting for Start. Walks take
// snapshots, so callbacks may create and destroy objects freely; objects
// created during a walk join the next one.
//
// Every change costs the same however large the stage is: objects know their
// place in the lists, a removal leaves a hole that later walks skip, and the
// holes are closed up together when enough have gathered.
#pragma once

#include "platform/base/object.h"

#include <cstdint>
#include <exception>
#include <vector>

namespace platform {

class Behaviour;
class Object;
class SceneObject;

class Scene {
 public:
  static Scene& Current();

  // The top-level objects in stage order (holes closed up first).
  const std::vector<SceneObject*>& Roots();
  void AddRoot(SceneObject* object);
  void RemoveRoot(SceneObject* object);
  // Bumped whenever an object joins or leaves the top level, or a transform
  // changes parent or sibling order: what is ordered by the hierarchy can
  // keep its order until this changes.
  std::uint64_t HierarchyRevision() const { return hierarchyRevision_; }
  void HierarchyChanged() { ++hierarchyRevision_; }

  void Register(Behaviour* behaviour);
  void Unregister(Behaviour* behaviour);
  void QueueStart(Behaviour* behaviour);

  // Frame step 2; repeats until no behaviour is waiting, so objects made in
  // Start also start in this frame.
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void RunFixedUpdates();
  void RunApplicationQuit();
  // Destroys every top-level object, or only those that do not survive
  // stage loads.
  void DestroyObjects(bool keepSurvivors);
  size_t BehaviourCount() const;

 private:
  // Calls `callback` for every started, active and enabled behaviour whose
  // class defines the frame callback `defines`.
  template <typename Callback>
  void ForEachRunning(unsigned defines, Callback callback);
  void CloseRootHoles();
  void CloseBehaviourHoles();
  void CloseTickingHoles();

  std::vector<SceneObject*> roots_;  // nullptr where a root has left
  size_t rootHoles_ = 0;
  std::vector<Behaviour*> behaviours_;  // nullptr where a behaviour has left
  size_t unregistered_ = 0;
  // Those with frame callbacks, which the frame's walks visit.
  std::vector<Behaviour*> ticking_;
  size_t tickingHoles_ = 0;
  // Waiting for Start; one destroyed meanwhile is dropped.
  std::vector<Ref<Behaviour>> startQueue_;
  std::uint64_t hierarchyRevision_ = 0;
};

// Logs an exception thrown out of a component callback or routine step.
void LogCallbackError(const Object& component, const char* callback, const std::exception_ptr& error);

// Runs a component callback; anything it throws is logged with the
// component's name and type, and the frame goes on.
template <typename Body>
void RunGuarded(const Object& component, const char* callback, Body&& body) {
  try {
    body();
  } catch (...) {
    LogCallbackError(component, callback, std::current_exception());
  }
}

}  // namespace platform
