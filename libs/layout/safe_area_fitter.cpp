#include "libs/layout/safe_area_fitter.h"

#include "libs/layout/safe_area_binding.h"

#include "platform/base/log.h"
#include "platform/render/screen.h"

namespace Ferrano {

LIPSTICK_REGISTER(SafeAreaFitter, "Ferrano.SafeAreaFitter");

using platform::Rect;
using platform::RectTransform;
using platform::Vector2;

const EnumFlagAttribute& SafeAreaFitter::FitModeAttribute() {
  static const EnumFlagAttribute attribute("Fit Mode");
  return attribute;
}

void SafeAreaFitter::Awake() { Refresh(RefreshFlag::OnAwake); }

void SafeAreaFitter::Start() {
  Refresh(RefreshFlag::OnStart);
  if (_refreshMode == RefreshMode::AfterStart) StartRoutine(RefreshAfterStart());
}

void SafeAreaFitter::Update() { Refresh(RefreshFlag::OnUpdate); }

platform::Routine SafeAreaFitter::RefreshAfterStart() {
  co_yield platform::EndOfFrame();
  Refresh(RefreshFlag::AfterStart);
}

bool SafeAreaFitter::MatchRefreshFlag(RefreshFlag refreshFlag) const {
  const auto bits = static_cast<std::int32_t>(refreshFlag);
  return (static_cast<std::int32_t>(_refreshMode) & bits) == bits;
}

bool SafeAreaFitter::ShouldRefresh(RefreshFlag refreshPoint) const {
  if (!MatchRefreshFlag(refreshPoint)) return false;
  return !_alreadyRefreshed || RefreshIsContinuous();
}

void SafeAreaFitter::Refresh(RefreshFlag refreshPoint) {
  if (!ShouldRefresh(refreshPoint)) return;
  const bool refreshed = RefreshSafeArea();
  _alreadyRefreshed = _alreadyRefreshed || refreshed;
}

bool SafeAreaFitter::RefreshSafeArea() {
  if (!_panel.IsSet()) _panel = GetComponent<RectTransform>();
  if (!_panel) return false;
  const Rect safeArea = SafeAreaBinding::SafeArea();
  if (!NeedFitSafeArea(safeArea)) return true;
  FitSafeArea(safeArea);
  _lastSafeArea = safeArea;
  _lastFitMode = _fitMode;
  return true;
}

bool SafeAreaFitter::NeedFitSafeArea(const Rect& safeArea) const {
  return safeArea != _lastSafeArea || _fitMode != _lastFitMode;
}

void SafeAreaFitter::FitSafeArea(const Rect& safeArea) {
  // Never 0: the screen keeps at least one pixel each way.
  const auto width = static_cast<float>(platform::Screen::Width());
  const auto height = static_cast<float>(platform::Screen::Height());
  RecordOriginalAnchors();
  RectTransform& panel = *_panel;
  const Vector2 anchorMin{MatchFitMode(Left) ? safeArea.XMin() / width : _originalAnchorMin.x,
                          MatchFitMode(Bottom) ? safeArea.YMin() / height : _originalAnchorMin.y};
  const Vector2 anchorMax{MatchFitMode(Right) ? safeArea.XMax() / width : _originalAnchorMax.x,
                          MatchFitMode(Top) ? safeArea.YMax() / height : _originalAnchorMax.y};
  panel.SetAnchorMin(anchorMin);
  panel.SetAnchorMax(anchorMax);
}

void SafeAreaFitter::RecordOriginalAnchors() {
  if (_alreadyRefreshed) return;
  _originalAnchorMin = _panel->AnchorMin();
  _originalAnchorMax = _panel->AnchorMax();
}

void SafeAreaFitter::Transfer(platform::FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("_refreshMode", _refreshMode);
  t.Field("_fitMode", _fitMode);
  t.Field("_panel", _panel);
}

}  // namespace Ferrano
