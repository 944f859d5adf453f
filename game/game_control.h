// Runs a level from the stage's start to the next stage load: sets up the
// publisher SDK, offers the finish operation, and drives the end of the
// level (zoom, lip application, photo and result screen, the reaction, the
// next or the same level, after an interstitial every few levels).
#pragma once

#include "platform/scene/scene.h"

namespace platform {
class Animation;
class Animator;
}  // namespace platform

class Settlement;
class Screenshot;

class GameControl : public platform::Behaviour {
  LIPSTICK_OBJECT(GameControl, platform::Behaviour)

 public:
  platform::Ref<platform::Animation> smearAni;
  platform::Ref<platform::SceneObject> sample;
  platform::Ref<platform::SceneObject> win;
  platform::Ref<platform::SceneObject> girl;
  int winPercentage = 0;
  platform::Vector3 posOne;
  platform::Vector3 posTwo;
  platform::Ref<Settlement> settlement;
  platform::Ref<Screenshot> screenshot;

  void Start() override;
  void Update() override;
  // Bound in the stage to the finish control. Runs once per stage: a second
  // call while the end of the level runs would advance the level twice.
  void PaintedFinish();
  void Transfer(platform::FieldTransfer& t) override;

  // Won when the score is strictly greater than winPercentage.
  bool Won() const;

 private:
  platform::Routine Tumo();
  platform::Routine TumokouhongTracking(platform::Ref<platform::Animation> animation);
  platform::Routine End();

  // The end of the level has begun (by the finish or the A key).
  bool ending_ = false;
};
