#include "libs/layout/safe_area_child_anti_fitter.h"

#include "platform/base/log.h"

namespace Ferrano {

LIPSTICK_REGISTER(SafeAreaChildAntiFitter, "Ferrano.SafeAreaChildAntiFitter");

using platform::RectTransform;
using platform::Vector2;

void SafeAreaChildAntiFitter::Start() {
  if (!Init()) return;
  StartRoutine(RunAntiFit());
}

bool SafeAreaChildAntiFitter::Init() {
  _trans = GetComponent<RectTransform>();
  if (!_trans) return false;
  _parentFitter = GetComponentInParent<SafeAreaFitter>();
  if (!_parentFitter) return false;
  _originalAnchorMin = _trans->AnchorMin();
  _originalAnchorMax = _trans->AnchorMax();
  return true;
}

platform::Routine SafeAreaChildAntiFitter::RunAntiFit() {
  if (_parentFitter->AlreadyRefreshed()) AntiFit();
  co_yield platform::EndOfFrame();
  while (_parentFitter->RefreshIsContinuous()) {
    if (_parentFitter->AlreadyRefreshed()) AntiFit();
    co_yield platform::EndOfFrame();
  }
}

bool SafeAreaChildAntiFitter::ShouldAntiFit(std::int32_t fitMode) const {
  return MatchAntiFitMode(fitMode) && _parentFitter->MatchFitMode(fitMode);
}

void SafeAreaChildAntiFitter::AntiFit() {
  const RectTransform* panel = _parentFitter->Panel();
  if (panel == nullptr) return;
  const Vector2 pmin = panel->AnchorMin();
  const Vector2 pmax = panel->AnchorMax();
  const Vector2 size = pmax - pmin;
  // Dividing by a panel without size would give infinite or NaN anchors.
  if (size.x == 0 || size.y == 0) {
    if (!_warnedNoSize)
      platform::Log::Warning(
          "SafeAreaChildAntiFitter->AntiFit: the fitted panel of [{}] has no size [{}, {}], "
          "anti-fit skipped",
          GetSceneObject()->Name(), size.x, size.y);
    _warnedNoSize = true;
    return;
  }
  using Fit = SafeAreaFitter;
  const Vector2 anchorMin{ShouldAntiFit(Fit::Left) ? -pmin.x / size.x : _originalAnchorMin.x,
                          ShouldAntiFit(Fit::Bottom) ? -pmin.y / size.y : _originalAnchorMin.y};
  const Vector2 anchorMax{ShouldAntiFit(Fit::Right) ? (1 - pmax.x) / size.x + 1 : _originalAnchorMax.x,
                          ShouldAntiFit(Fit::Top) ? (1 - pmax.y) / size.y + 1 : _originalAnchorMax.y};
  _trans->SetAnchorMin(anchorMin);
  _trans->SetAnchorMax(anchorMax);
}

void SafeAreaChildAntiFitter::Transfer(platform::FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("_antiFitMode", _antiFitMode);
}

}  // namespace Ferrano
