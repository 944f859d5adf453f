// Keeps a UI panel inside the device's safe area by setting its anchors to
// the safe area's fractions of the screen, checked on every frame and
// applied whenever the area changes (a rotation). Inside the editor it can
// simulate the safe area of one phone model (`Sim`).
//
// The anchors are fractions of the screen, so the panel is expected to sit
// in a parent that covers the whole screen (a canvas).
#pragma once

#include "platform/base/math.h"
#include "platform/scene/scene.h"
#include "platform/ui/rect_transform.h"

#include <array>
#include <cstdint>

namespace FerranoAds {

class BannerSafeArea : public platform::Behaviour {
  LIPSTICK_OBJECT(BannerSafeArea, platform::Behaviour)

 public:
  enum class SimDevice : std::int32_t { None = 0, iPhoneX = 1 };

  // The phone whose safe area the editor simulates; None when the process starts.
  static inline SimDevice Sim = SimDevice::None;

  // The iPhone X's safe area as fractions of its 1125 x 2436 screen:
  // element 0 in portrait, element 1 in landscape.
  std::array<platform::Rect, 2> NSA_iPhoneX = {
      platform::Rect{0, 102.0f / 2436.0f, 1, 2202.0f / 2436.0f},
      platform::Rect{132.0f / 2436.0f, 63.0f / 1125.0f, 2172.0f / 2436.0f, 1062.0f / 1125.0f}};

  platform::RectTransform* Panel() const { return panel_.Get(); }
  const platform::Rect& LastSafeArea() const { return lastSafeArea_; }

  void Awake() override;
  void Update() override { Refresh(); }

 private:
  void Refresh();
  platform::Rect GetSafeArea() const;
  void ApplySafeArea(const platform::Rect& r);

  platform::Ref<platform::RectTransform> panel_;
  platform::Rect lastSafeArea_;
};

}  // namespace FerranoAds
