// Camera math without the GPU: conversions between world, viewport and
// screen points, rays, the main camera, and the window-to-screen mapping.
#include "support/engine_fixture.h"

#include "platform/render/camera.h"
#include "platform/render/render_target.h"
#include "platform/render/screen.h"
#include "platform/render/window_mapping.h"
#include "platform/scene/transform.h"

#include <cmath>

using namespace platform;

namespace {

constexpr float kTolerance = 1e-3f;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = kTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << actual << " vs " << expected;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << actual << " vs " << expected;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << actual << " vs " << expected;
}

class CameraTest : public testing_support::EngineTest {
 protected:
  CameraTest() {
    Engine();
    auto* object = SceneObject::Create("Eye");
    object->GetTransform()->SetPosition({1, 2, -10});
    object->GetTransform()->SetEulerAngles({20, 150, 0});
    camera_ = object->AddComponent<Camera>();
    camera_->fieldOfView = 50;
  }
  Camera* camera_ = nullptr;
};

TEST_F(CameraTest, DrawsIntoTheScreenOrItsTarget) {
  EXPECT_EQ(camera_->PixelWidth(), Screen::Width());
  EXPECT_FLOAT_EQ(camera_->Aspect(), 720.0f / 1280.0f);
  camera_->SetTargetTexture(New<RenderTarget>(100, 50));
  EXPECT_EQ(camera_->PixelWidth(), 100);
  EXPECT_EQ(camera_->PixelHeight(), 50);
  EXPECT_FLOAT_EQ(camera_->Aspect(), 2.0f);
}

TEST_F(CameraTest, PointsAheadLandInTheMiddleAtTheirDistance) {
  const Transform* eye = camera_->GetTransform();
  const Vector3 ahead = eye->Position() + eye->Forward() * 7;
  ExpectNear(camera_->WorldToViewportPoint(ahead), {0.5f, 0.5f, 7});
  ExpectNear(camera_->WorldToScreenPoint(ahead), {360, 640, 7});
  // Right and up of the camera are right and up on the screen.
  const Vector3 screen = camera_->WorldToScreenPoint(ahead + eye->Right() + eye->Up());
  EXPECT_GT(screen.x, 360);
  EXPECT_GT(screen.y, 640);
  // Eye space looks down -Z.
  EXPECT_NEAR(camera_->WorldToCameraMatrix().MultiplyPoint3x4(ahead).z, -7, kTolerance);
}

TEST_F(CameraTest, ConversionsRoundTrip) {
  const Vector3 screenPoints[] = {{0, 0, 1}, {720, 1280, 3}, {100, 900, 0.5f}, {360, 640, 50}, {-40, 1500, 8}};
  for (const Vector3 screen : screenPoints) {
    const Vector3 world = camera_->ScreenToWorldPoint(screen);
    ExpectNear(camera_->WorldToScreenPoint(world), screen, 0.01f);
    ExpectNear(camera_->ViewportToScreenPoint(camera_->ScreenToViewportPoint(screen)), screen);
    ExpectNear(camera_->ViewportToWorldPoint(camera_->ScreenToViewportPoint(screen)), world);
  }
}

TEST_F(CameraTest, ViewportEdgesSitOnTheFrustum) {
  // At distance d the top edge is d * tan(fov / 2) above the axis.
  const Transform* eye = camera_->GetTransform();
  const float halfHeight = 4 * std::tan(25 * Mathf::Deg2Rad);
  const Vector3 top = camera_->ViewportToWorldPoint({0.5f, 1, 4});
  ExpectNear(top, eye->Position() + eye->Forward() * 4 + eye->Up() * halfHeight);
  const Vector3 right = camera_->ViewportToWorldPoint({1, 0.5f, 4});
  ExpectNear(right, eye->Position() + eye->Forward() * 4 + eye->Right() * (halfHeight * camera_->Aspect()));
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneWithUnitDirections) {
  const Transform* eye = camera_->GetTransform();
  const Ray centre = camera_->ViewportPointToRay({0.5f, 0.5f, 0});
  ExpectNear(centre.direction, eye->Forward());
  ExpectNear(centre.origin, eye->Position() + eye->Forward() * camera_->nearClipPlane);

  // The top and bottom edge rays make half the vertical field of view with the axis.
  for (const float y : {0.0f, 1.0f}) {
    const Ray edge = camera_->ViewportPointToRay({0.5f, y, 0});
    EXPECT_NEAR(edge.direction.Magnitude(), 1, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(edge.direction, eye->Forward()), 25, 0.01f);
  }
  const float halfWidth = std::atan(std::tan(25 * Mathf::Deg2Rad) * camera_->Aspect()) * Mathf::Rad2Deg;
  EXPECT_NEAR(Vector3::Angle(camera_->ViewportPointToRay({1, 0.5f, 0}).direction, eye->Forward()), halfWidth, 0.01f);

  // A screen ray passes through the world point under that pixel.
  const Vector3 target = eye->Position() + eye->Forward() * 6 + eye->Right() - eye->Up() * 0.5f;
  const Vector3 screen = camera_->WorldToScreenPoint(target);
  const Ray ray = camera_->ScreenPointToRay(screen);
  const Vector3 toTarget = target - ray.origin;
  EXPECT_NEAR(Vector3::Angle(ray.direction, toTarget), 0, 0.01f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraNamedOrMarkedMain) {
  EXPECT_EQ(Camera::Main(), nullptr);
  auto* named = SceneObject::Create("Main Camera")->AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(), named);
  named->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  camera_->isMain = true;
  EXPECT_EQ(Camera::Main(), camera_);
  camera_->GetSceneObject()->SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, TheEnabledCamerasAreInStageOrderAsTheyComeGoAndMove) {
  auto* first = SceneObject::Create("Main Camera")->AddComponent<Camera>();
  SceneObject* holder = SceneObject::Create("Holder");
  auto* second = SceneObject::Create("Main Camera")->AddComponent<Camera>();
  EXPECT_EQ(ActiveCameras(), (std::vector<Camera*>{camera_, first, second}));
  EXPECT_EQ(Camera::Main(), first);

  // Enabled again after the second, the first still comes first.
  first->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), second);
  first->SetEnabled(true);
  EXPECT_EQ(Camera::Main(), first);
  // Moved under an object that comes after the second, it comes after it.
  SceneObject* last = SceneObject::Create("Last");
  first->GetTransform()->SetParent(last->GetTransform());
  EXPECT_EQ(ActiveCameras(), (std::vector<Camera*>{camera_, second, first}));
  EXPECT_EQ(Camera::Main(), second);
  second->GetTransform()->SetParent(holder->GetTransform());
  holder->GetTransform()->SetSiblingIndex(0);  // a root: nothing moves
  EXPECT_EQ(Camera::Main(), second);
  Object::Destroy(second->GetSceneObject());
  EXPECT_EQ(ActiveCameras(), (std::vector<Camera*>{camera_, first}));
  EXPECT_EQ(Camera::Main(), first);
}

TEST(WindowMappingTest, LetterboxesAndFlipsTheYAxisOnce) {
  // Same size: the top-left pixel is the top row of the screen.
  const WindowMapping same{720, 1280, 720, 1280};
  EXPECT_EQ(same.ToScreen({0, 0}), (Vector2{0, 1279}));
  EXPECT_EQ(same.ToScreen({719, 1279}), (Vector2{719, 0}));
  // A wider window shows the screen centred with bars left and right, at half size.
  const WindowMapping wide{1000, 640, 720, 1280};
  const Rect view = wide.Viewport();
  EXPECT_FLOAT_EQ(view.width, 360);
  EXPECT_FLOAT_EQ(view.x, 320);
  EXPECT_EQ(wide.ToScreen({320, 639}), (Vector2{0, 0}));
  EXPECT_EQ(wide.ToScreen({500, 319}), (Vector2{360, 640}));
}

TEST(WindowMappingTest, AFollowingScreenTakesTheWindowUpToTheDesignsWidestAspect) {
  const struct {
    const char* window;
    int width, height;
    bool exactAspect;
    PixelSize screen;
  } cases[] = {
      {"the design's own aspect", 720, 1280, false, {720, 1280}},
      {"a taller phone, whole", 780, 1688, false, {780, 1688}},
      {"a landscape window: the centred portrait band", 1280, 720, false, {405, 720}},
      {"a square window", 1000, 1000, false, {563, 1000}},
      {"a phone's profile in a wider window keeps its aspect", 1000, 1000, true, {462, 1000}},
      {"a phone's profile in a taller window keeps its aspect", 400, 1000, true, {400, 866}},
      {"a window of nothing", 0, 0, false, {1, 1}},
  };
  for (const auto& c : cases) {
    const int designWidth = c.exactAspect ? 1125 : 720, designHeight = c.exactAspect ? 2436 : 1280;
    EXPECT_EQ(FollowingScreenSize(c.width, c.height, designWidth, designHeight, c.exactAspect), c.screen) << c.window;
  }
}

TEST(WindowMappingTest, TheHostsSafeAreaIsTheUncoveredPartOfTheScreenFromItsBottom) {
  // A notched phone: the notch takes 47 units at the top, the home bar 34 at the bottom.
  const WindowMapping phone{390, 844, 780, 1688};
  EXPECT_EQ(phone.SafeArea(47, 0, 34, 0), (Rect{0, 68, 780, 1688 - 94 - 68}));
  // Held sideways with the portrait band in the middle: the side insets
  // fall beside the screen and leave it whole; the home bar still counts.
  const WindowMapping sideways{844, 390, 219, 390};
  const Rect band = sideways.SafeArea(0, 47, 21, 47);
  EXPECT_FLOAT_EQ(band.x, 0);
  EXPECT_FLOAT_EQ(band.width, 219);
  EXPECT_FLOAT_EQ(band.y, 21);
  EXPECT_FLOAT_EQ(band.YMax(), 390);
  // Insets that cover everything leave an empty area, not a negative one.
  EXPECT_EQ(phone.SafeArea(500, 0, 500, 0).height, 0);
}

}  // namespace
