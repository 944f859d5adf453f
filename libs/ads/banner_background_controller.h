// Keeps a backdrop image behind the publisher SDK's banner, sized to the
// banner height the SDK reports in its status changes. One controller lives
// for the whole process: the first one created claims the single instance,
// survives stage loads and stays subscribed until it is destroyed; later
// ones (the next stage's copy) destroy their own scene object at once. The
// last reported height outlives every controller, so a controller made later
// shows it at once.
//
// The backdrop is expected to be anchored at the bottom of a full-width
// panel with its pivot in the middle: it is `height + 20` canvas units tall
// and centred at `height / 2`, so it reaches 10 units beyond the banner on
// either side. The SDK reports the height in screen pixels; the controller
// turns it into units of the backdrop's canvas.
//
// What survives stage loads is the controller's canvas (the nearest canvas on
// its object or above it; its own object when there is none), so that the
// backdrop stays drawn and its height keeps the canvas's scale. Only a
// top-level object survives whole: a canvas below another root moves to the
// top level, keeping its world placement, with a warning, so that the rest of
// that root goes with its stage.
#pragma once

#include "platform/scene/scene.h"
#include "platform/sdk/sdk_event.h"
#include "platform/ui/rect_transform.h"

#include <cstdint>

namespace FerranoAds {

class BannerBackgroundController : public platform::Behaviour {
  LIPSTICK_OBJECT(BannerBackgroundController, platform::Behaviour)

 public:
  // Canvas units the backdrop adds to the banner's height (half above, half below).
  static constexpr float kMargin = 20;

  // The banner height last reported, in screen pixels; 0 when the process starts.
  static inline std::int32_t backgroundLastHeight = 0;
  // The live controller; one that has been destroyed counts as none.
  static inline platform::Ref<BannerBackgroundController> Instance;

  platform::Ref<platform::SceneObject> backgroundImage;

  void Setup();
  // The SDK's banner status change: the banner is `adHeight` screen pixels tall (0: hidden).
  void ShowBannersBackground(std::int32_t adHeight);

  void Awake() override;
  void OnDestroy() override;
  void Transfer(platform::FieldTransfer& t) override;

 private:
  // Marks the controller's canvas to survive stage loads (see above).
  void KeepAcrossStageLoads();
  // Screen pixels per unit of the backdrop's canvas (1 outside a canvas).
  float CanvasScale() const;

  platform::Ref<platform::RectTransform> backgroundRect;
  platform::SdkSubscription subscription_ = 0;
};

}  // namespace FerranoAds
