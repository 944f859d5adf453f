// Puts a renderer on a named sorting layer at an order within it, whenever
// it is enabled and when SetLayer is called. Without `MyRenderer` it takes
// the renderer on its own scene object (and keeps it).
#pragma once

#include "platform/render/renderer.h"
#include "platform/scene/scene.h"

#include <cstdint>
#include <string>

class SetSortingLayer : public platform::Behaviour {
  LIPSTICK_OBJECT(SetSortingLayer, platform::Behaviour)

 public:
  platform::Ref<platform::Renderer> MyRenderer;
  std::string MySortingLayer;
  std::int32_t MySortingOrderInLayer = 0;

  void SetLayer();

  void OnEnable() override { SetLayer(); }
  void Transfer(platform::FieldTransfer& t) override;
};
