// Forwards a trigger volume's contacts to one callback: OnTriggerEvent(its
// own scene object, phase, the other collider) with phase 0 on enter, 1 on
// each stay and 2 on exit. Contacts are decided at the physics step.
#pragma once

#include "platform/scene/scene.h"

#include <cstdint>
#include <functional>

namespace platform {
class Collider;
}

class CommonColliderTrigger : public platform::Behaviour {
  LIPSTICK_OBJECT(CommonColliderTrigger, platform::Behaviour)

 public:
  enum ContactPhase : std::int32_t { Enter = 0, Stay = 1, Exit = 2 };

  std::function<void(platform::SceneObject* self, std::int32_t phase, platform::Collider* other)> OnTriggerEvent;

  void OnTriggerEnter(platform::Collider* other) override { Forward(Enter, other); }
  void OnTriggerStay(platform::Collider* other) override { Forward(Stay, other); }
  void OnTriggerExit(platform::Collider* other) override { Forward(Exit, other); }

 private:
  void Forward(std::int32_t phase, platform::Collider* other) {
    if (OnTriggerEvent) OnTriggerEvent(GetSceneObject(), phase, other);
  }
};
