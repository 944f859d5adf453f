// Paints the mixed colour onto the character's lips during the lip
// application animation, in bands of ten columns, and colours the
// applicator brush. The animation's events call these operations.
#pragma once

#include "platform/scene/scene.h"

namespace platform {
class Material;
class Texture2D;
}  // namespace platform

class SmearEvent : public platform::Behaviour {
  LIPSTICK_OBJECT(SmearEvent, platform::Behaviour)

 public:
  static constexpr int kLipSize = 64;

  platform::Ref<platform::SceneObject> brush;
  platform::Ref<platform::Material> lipsMaterial;
  // The lips' starting picture, 64 x 64, readable.
  platform::Ref<platform::Texture2D> OlTexture2D;
  // The working lip texture that is painted.
  platform::Ref<platform::Texture2D> lips;

  void Start() override;
  void SetBrush();
  // The upper half: rows height/2 up to the top, columns value down to value - 9.
  void SmearTextureUp(int value);
  // The lower half: rows 0 up to height/2, columns value up to value + 9.
  void SmearTextureDown(int value);
  void Transfer(platform::FieldTransfer& t) override;

 private:
  void PaintBand(int firstRow, int endRow, int firstColumn, int step);
};
