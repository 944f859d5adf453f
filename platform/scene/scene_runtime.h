// The running stage: its top-level scene objects in order, the behaviours
// that have woken, and the queue of behaviours waiting for Start. Walks take
// snapshots, so callbacks may create and destroy objects freely; objects
// created during a walk join the next one.
#pragma once

#include <exception>
#include <vector>

namespace platform {

class Behaviour;
class Object;
class SceneObject;

class Scene {
 public:
  static Scene& Current();

  const std::vector<SceneObject*>& Roots() const { return roots_; }
  void AddRoot(SceneObject* object);
  void RemoveRoot(SceneObject* object);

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
  template <typename Callback>
  void ForEachRunning(Callback callback);

  std::vector<SceneObject*> roots_;
  std::vector<Behaviour*> behaviours_;
  std::vector<Behaviour*> startQueue_;
  size_t unregistered_ = 0;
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
