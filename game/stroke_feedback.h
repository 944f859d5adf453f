// What a held tool's stroke shows the player: a small ring on the plate
// where the paint is landing, and a bar over the tool that fills as the
// stroke comes to count (on a coloured plate a lipstick's colour goes into
// the mix only after it has touched long enough: MixRules::kCommitTicks);
// full, it turns green with a small pop. Neither shows while no tool is held,
// and the bar not for a stroke that always counts (the brush's).
#pragma once

#include "platform/scene/scene.h"

namespace platform {
class Image;
class RectTransform;
}  // namespace platform

class StrokeFeedback : public platform::Behaviour {
  LIPSTICK_OBJECT(StrokeFeedback, platform::Behaviour)

 public:
  platform::Ref<platform::RectTransform> aimMark;
  platform::Ref<platform::RectTransform> progress;
  platform::Ref<platform::Image> progressFill;
  // Canvas units from the held tool's top to the bar.
  platform::Vector2 progressOffset{0, 40};
  platform::Color fillingColor{0.93f, 0.36f, 0.52f, 1};
  platform::Color countsColor{0.2f, 0.68f, 0.5f, 1};

  void Start() override;
  void LateUpdate() override;
  void Transfer(platform::FieldTransfer& t) override;

 private:
  bool counted_ = false;
};
