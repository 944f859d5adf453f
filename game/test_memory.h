// Developer shortcuts of the test stage: L writes a memory snapshot named
// after this scene object into the streaming-assets folder, M loads the test
// stage "SampleScene".
#pragma once

#include "platform/scene/scene.h"

#include <string>

class TestMemory : public platform::Behaviour {
  LIPSTICK_OBJECT(TestMemory, platform::Behaviour)

 public:
  void Start() override;
  void Update() override;
  void GoScence(const std::string& _name);
};
