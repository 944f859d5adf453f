// The enabled components of one kind in the running engine, for a facility
// that steps them once a frame (animations, animators).
#pragma once

#include "platform/base/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace platform {

template <typename T>
class EnabledList {
 public:
  static void Add(T* component) {
    auto& list = Engine::Current().Service<EnabledList>().list_;
    if (std::find(list.begin(), list.end(), component) == list.end()) list.emplace_back(component);
  }
  static void Remove(T* component) {
    if (!Engine::Exists()) return;
    if (auto* enabled = Engine::Current().FindService<EnabledList>())
      std::erase_if(enabled->list_, [component](const Ref<T>& entry) { return entry == component || !entry.Alive(); });
  }
  // Calls step(component) for each one still active and enabled, on a
  // snapshot; one that throws is logged and the others go on.
  template <typename Step>
  static void StepAll(Engine& engine, const char* what, Step step) {
    const auto snapshot = engine.Service<EnabledList>().list_;
    for (const Ref<T>& entry : snapshot) {
      T* component = entry.Get();
      if (component == nullptr || !component->IsActiveAndEnabled()) continue;
      try {
        step(*component);
      } catch (const std::exception& e) {
        Log::Error("{} on '{}': {}", what, component->GetSceneObject()->Name(), e.what());
      }
    }
  }

 private:
  std::vector<Ref<T>> list_;
};

}  // namespace platform
