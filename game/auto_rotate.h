// Spins its scene object about its own axes at `speed` degrees per second of
// scaled time; with all three axes chosen it spins about z alone.
#pragma once

#include "platform/scene/scene.h"

class AutoRotate : public platform::Behaviour {
  LIPSTICK_OBJECT(AutoRotate, platform::Behaviour)

 public:
  float speed = 2;
  bool m_Rotate_X = false;
  bool m_Rotate_Y = false;
  bool m_Rotate_Z = false;

  void Update() override;
  void Transfer(platform::FieldTransfer& t) override;
};
