// A component of the test stage that does nothing.
#pragma once

#include "platform/scene/scene.h"

class ButtonAll : public platform::Behaviour {
  LIPSTICK_OBJECT(ButtonAll, platform::Behaviour)

 public:
  void Start() override {}
  void Update() override {}
};
