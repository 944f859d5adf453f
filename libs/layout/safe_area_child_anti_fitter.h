// Sits on a child of a panel that a SafeAreaFitter fits and stretches the
// child back out to the screen edges on the chosen sides: a background that
// must fill the screen while the content beside it stays safe.
//
// When each hook runs: at Start it finds its own rect transform and the
// fitter on its scene object or the nearest ancestor, records its authored
// anchors and starts a routine that follows the fitter at once (if the
// fitter has refreshed by then) and then at the end of every frame for as
// long as the fitter is continuous. A fitter that is neither continuous nor
// refreshed at that Start never has its child stretched, so a stage gives it
// an earlier moment (OnAwake) or makes it continuous.
//
// The anchors it writes undo the fitter's anchors, so the child is expected
// to sit directly in the fitted panel. A fitted panel of no width or height
// leaves the child as it is.
#pragma once

#include "libs/layout/safe_area_fitter.h"

#include "platform/scene/scene.h"
#include "platform/ui/rect_transform.h"

#include <cstdint>

namespace Ferrano {

class SafeAreaChildAntiFitter : public platform::Behaviour {
  LIPSTICK_OBJECT(SafeAreaChildAntiFitter, platform::Behaviour)

 public:
  void SetAntiFitMode(std::int32_t fitMode) { _antiFitMode = fitMode; }

  void Start() override;
  void Transfer(platform::FieldTransfer& t) override;

 private:
  bool Init();
  void AntiFit();
  // Every flag of `fitMode` is in `_antiFitMode` and among the parent's fitted sides.
  bool ShouldAntiFit(std::int32_t fitMode) const;
  bool MatchAntiFitMode(std::int32_t fitMode) const { return (_antiFitMode & fitMode) == fitMode; }
  platform::Routine RunAntiFit();

  std::int32_t _antiFitMode = SafeAreaFitter::FIT_MODE_ALL;
  platform::Ref<platform::RectTransform> _trans;
  platform::Ref<SafeAreaFitter> _parentFitter;
  platform::Vector2 _originalAnchorMin;
  platform::Vector2 _originalAnchorMax;
  // The fitted panel had no size at an anti-fit; said once.
  bool _warnedNoSize = false;
};

}  // namespace Ferrano
