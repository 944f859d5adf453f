// FpsHud: the frame-rate display of the debug settings. AddTo puts one on a
// UI canvas when CommonDebugData::FpsHUDEable() (the master switch and the
// module's flag are on): a text at the canvas's top left corner, moved by
// CommonDebugData::FpsStartPos() in canvas units (y up, so a negative y moves
// it down). It shows the frames per second of real time, averaged over each
// half second.
#pragma once

#include "platform/scene/scene.h"

namespace platform {
class Canvas;
class Text;
}  // namespace platform

namespace Brenn::Core {

class FpsHud : public platform::Behaviour {
  LIPSTICK_OBJECT(FpsHud, platform::Behaviour)

 public:
  static constexpr float kRefreshSeconds = 0.5f;

  // The new display, or nullptr while the switch is off (or without a canvas).
  static FpsHud* AddTo(platform::Canvas* canvas);

  platform::Ref<platform::Text> label;

  // The rate last shown; 0 before the first half second.
  float FramesPerSecond() const { return framesPerSecond_; }

  void Update() override;
  void Transfer(platform::FieldTransfer& t) override;

 private:
  int frames_ = 0;
  float elapsed_ = 0;
  float framesPerSecond_ = 0;
};

}  // namespace Brenn::Core
