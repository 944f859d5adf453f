// The older component singleton: `class Player : public MonoSingleton<Player>`
// gives Player::Instance(), which makes the one Player on a scene object of
// its own named "T" the first time it is read. That object survives stage
// loads; once the application has begun to quit, Instance() yields nothing.
//
// It keeps apart from the core library's singletons: it registers nowhere,
// and a Player placed in a stage is never adopted as the instance.
//
// Rules of the creation step:
// - it runs under a per-type lock, which is re-entrant: the new component's
//   Awake runs inside Instance() and may read Instance() itself;
// - the component is stored before it wakes (its object is activated only
//   after), so such a read gets that same component and never makes a second;
// - a destroyed instance is replaced by a fresh one on the next read;
// - the quitting flag belongs to one engine: a new engine starts without it.
#pragma once

#include "platform/base/log.h"
#include "platform/base/system.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

#include <mutex>

template <typename T>
class MonoSingleton : public platform::Behaviour {
 public:
  MonoSingleton() = default;

  // The instance, made on first read; nullptr once the application quits.
  static T* Instance() {
    if (ApplicationIsQuitting()) {
      if (platform::SystemInfo::IsDevelopmentBuild())
        platform::Log::Warning(
            "[Singleton] {} already destroyed on application quit. Won't create again - returning null.",
            T::StaticType().fullName);
      return nullptr;
    }
    std::lock_guard guard(Lock());
    if (!Stored()) {
      platform::SceneObject* object = platform::SceneObject::Create("T");
      // Asleep until stored, so that its Awake finds itself through Instance().
      object->SetActive(false);
      Stored() = object->AddComponent<T>();
      platform::SceneObject::DontDestroyOnLoad(object);
      object->SetActive(true);
    }
    return Stored().Get();
  }

  // A hook for derived classes; nothing calls it here.
  virtual void Retain() {}

  // The quit step: from now on Instance() yields nothing.
  void OnApplicationQuit() final { Quitting() = true; }

 protected:
  static bool ApplicationIsQuitting() { return Quitting(); }

 private:
  static std::recursive_mutex& Lock() {
    static std::recursive_mutex lock;
    return lock;
  }
  static platform::Ref<T>& Stored() {
    static platform::Ref<T> instance;
    return instance;
  }
  static bool& Quitting() {
    // Every engine made after the first read starts with the flag cleared.
    static bool quitting = [] {
      platform::Engine::AddStartHook([] { Quitting() = false; });
      return false;
    }();
    return quitting;
  }
};
