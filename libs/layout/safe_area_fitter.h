// Keeps a UI panel inside the device's safe area by rewriting the panel's
// anchors, on the chosen sides only, at a chosen moment or continuously.
//
// The anchors it writes are fractions of the screen, so the panel is expected
// to sit directly in a full-screen UI root (a canvas, or a panel stretched
// over one). When each hook runs:
//   Awake   fits when the mode is OnAwake
//   Start   fits when the mode is OnStart; with AfterStart, starts a routine
//           that fits at the end of that frame
//   Update  fits when the mode is OnUpdateOnce (the first tick only) or
//           OnUpdateContinuously (whenever the safe area or the fit mode has
//           changed since the last fit)
// A fit starts from the panel's authored anchors, recorded before the first
// fit, so sides that are not fitted keep them. Until a fit succeeds (there is
// a panel to fit) every matching moment tries again.
#pragma once

#include "libs/layout/enum_flag_attribute.h"

#include "platform/scene/scene.h"
#include "platform/ui/rect_transform.h"

#include <cstdint>

namespace Ferrano {

class SafeAreaFitter : public platform::Behaviour {
  LIPSTICK_OBJECT(SafeAreaFitter, platform::Behaviour)

 public:
  // Which sides follow the safe area (bit flags).
  enum FitMode : std::int32_t { Left = 1, Right = 2, Top = 4, Bottom = 8 };
  static constexpr std::int32_t FIT_MODE_ALL = Left | Right | Top | Bottom;

  // Moments of a refresh; bit 0 means continuous.
  enum class RefreshFlag : std::int32_t {
    Once = 0,
    Continuous = 1,
    OnAwake = 256,
    OnStart = 512,
    AfterStart = 1024,
    OnUpdate = 2048,
  };

  // A moment with the continuity bit.
  enum class RefreshMode : std::int32_t {
    OnAwake = 256,
    OnStart = 512,
    AfterStart = 1024,
    OnUpdateOnce = 2048,
    OnUpdateContinuously = 2049,
  };

  // The editor shows `_fitMode` as one switch per side.
  static const EnumFlagAttribute& FitModeAttribute();

  bool AlreadyRefreshed() const { return _alreadyRefreshed; }
  bool RefreshIsContinuous() const { return MatchRefreshFlag(RefreshFlag::Continuous); }
  // The fitted panel: `_panel`, or the fitter's own rect transform once a
  // refresh has looked it up.
  platform::RectTransform* Panel() const { return _panel.Get(); }
  // Every flag of `fitMode` is among the fitted sides.
  bool MatchFitMode(std::int32_t fitMode) const { return (_fitMode & fitMode) == fitMode; }

  void SetRefreshMode(RefreshMode mode) { _refreshMode = mode; }
  void SetFitMode(std::int32_t fitMode) { _fitMode = fitMode; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void Transfer(platform::FieldTransfer& t) override;

 private:
  void Refresh(RefreshFlag refreshPoint);
  bool ShouldRefresh(RefreshFlag refreshPoint) const;
  // Every bit of `refreshFlag` is in `_refreshMode`.
  bool MatchRefreshFlag(RefreshFlag refreshFlag) const;
  bool RefreshSafeArea();
  bool NeedFitSafeArea(const platform::Rect& safeArea) const;
  // Writes the anchors of the fitted sides; the screen always has a size.
  void FitSafeArea(const platform::Rect& safeArea);
  void RecordOriginalAnchors();
  platform::Routine RefreshAfterStart();

  RefreshMode _refreshMode = RefreshMode::OnStart;
  std::int32_t _fitMode = FIT_MODE_ALL;
  platform::Ref<platform::RectTransform> _panel;
  bool _alreadyRefreshed = false;
  platform::Vector2 _originalAnchorMin;
  platform::Vector2 _originalAnchorMax;
  platform::Rect _lastSafeArea;
  std::int32_t _lastFitMode = 0;
};

}  // namespace Ferrano
