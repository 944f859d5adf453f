/*
 * Fits a backdrop to the banner height the SDK reports. Awake claims the shared Instance, secures
 * the canvas against stage loads and calls Setup, which subscribes to status changes. Each report
 * ends in ShowBannersBackground, which also stores the height in a static, from where a later
 * controller's Setup replays it. OnDestroy ends the subscription.
 */
#include "libs/ads/banner_background_controller.h"

#include "platform/base/log.h"
#include "platform/base/system.h"
#include "platform/scene/transform.h"
#include "platform/sdk/publisher_sdk.h"
#include "platform/ui/canvas.h"

namespace FerranoAds {

LIPSTICK_REGISTER(BannerBackgroundController, "FerranoAds.BannerBackgroundController");

using platform::Log;
using platform::OrvoBanners;

void BannerBackgroundController::Awake() {
  // A second controller leaves before Setup, so its subscription_ stays 0, which OnDestroy relies
  // on.
  if (Instance) {
    platform::Object::Destroy(GetSceneObject());
    return;
  }
  Instance = this;
  KeepAcrossStageLoads();
  Setup();
}

void BannerBackgroundController::KeepAcrossStageLoads() {
  platform::SceneObject* kept = GetSceneObject();
  if (platform::Canvas* canvas = GetComponentInParent<platform::Canvas>()) kept = canvas->GetSceneObject();
  platform::Transform* transform = kept->GetTransform();
  if (transform->Parent() != nullptr) {
    Log::Warning(
        "Background Controller :: Awake:: [{}] sits below [{}]; its canvas [{}] moves to the top level so that it "
        "survives stage loads without the rest of [{}]",
        GetSceneObject()->Name(), transform->Root()->GetSceneObject()->Name(), kept->Name(),
        transform->Root()->GetSceneObject()->Name());
    transform->SetParent(nullptr, true);
  }
  platform::SceneObject::DontDestroyOnLoad(kept);
}

void BannerBackgroundController::Setup() {
  Log::Info("Background Controller :: Enter Awake");
  // Must be fetched before the subscription and the calls below, as ShowBannersBackground
  // dereferences it.
  backgroundRect = backgroundImage->GetComponent<platform::RectTransform>();
  subscription_ = OrvoBanners::StatusChangeEvent().Add([this](int height) { ShowBannersBackground(height); });
  Log::Info("Background Controller :: Awake:: Register Event");
  // The height is static, so a positive value here comes from a report made before this controller
  // existed.
  if (backgroundLastHeight > 0) {
    Log::Info("Background Controller :: Awake:: Last Height: {}", backgroundLastHeight);
    ShowBannersBackground(backgroundLastHeight);
  }
  if (platform::SystemInfo::IsEditor()) {
    Log::Info("Background Controller :: Awake:: Editor");
    ShowBannersBackground(0);
  }
  Log::Info("Background Controller :: Exit Awake");
}

float BannerBackgroundController::CanvasScale() const {
  const platform::Canvas* canvas = platform::Canvas::RootOf(backgroundImage.Get());
  const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
  // The result is used as a divisor, so a zero or negative scale falls back to 1.
  return scale > 0 ? scale : 1.0f;
}

void BannerBackgroundController::ShowBannersBackground(std::int32_t adHeight) {
  backgroundLastHeight = adHeight;
  Log::Info("ShowBannersBackground:: Banner Height:: {}", static_cast<float>(adHeight));
  // A 150-pixel banner at scale 2 gives 75 + 20 = 95 units. A hidden banner gets no margin, so the
  // backdrop shrinks to nothing.
  const float height = adHeight > 0 ? static_cast<float>(adHeight) / CanvasScale() + kMargin : 0.0f;
  platform::RectTransform& rect = *backgroundRect;
  rect.SetSizeDelta({rect.SizeDelta().x, height});
  // For the 95 units above the centre is 47.5 - 10 = 37.5, so the backdrop spans -10 to 85 around
  // a banner from 0 to 75.
  rect.SetAnchoredPosition({rect.AnchoredPosition().x, height > 0 ? height * 0.5f - kMargin / 2 : 0.0f});
  Log::Info("ShowBannersBackground:: Banner Height:: {}", height);
  // The image is active even at height 0; hiding is done by its size alone.
  backgroundImage->SetActive(true);
}

void BannerBackgroundController::OnDestroy() {
  // A copy that removed itself never subscribed.
  if (subscription_ != 0) OrvoBanners::StatusChangeEvent().Remove(subscription_);
  subscription_ = 0;
  Log::Info("Background Controller :: OnDestroy:: UnRegister Event");
}

void BannerBackgroundController::Transfer(platform::FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("backgroundImage", backgroundImage);
}

}  // namespace FerranoAds
