// The result photo: its rectangle scaled from the 720 x 1280 reference, cut
// from a real render of the main camera.
#include "game/screenshot.h"
#include "support/engine_fixture.h"

#include "platform/base/object_registry.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_target.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"

using namespace platform;

namespace {

// Renders small scenes with a real camera and checks the texture that Screenshot::CaptureCamera()
// returns: where it is cut, that it is opaque, and what becomes of the render target behind it.
// The camera and the WHUV rectangle are set first, then one frame runs, and only then are photos
// taken. Both tests set a blue background, so a pixel's colour tells what part of the view it
// shows.
class ScreenshotTest : public testing_support::EngineTest {};

TEST_F(ScreenshotTest, At1080x1920ThePhotoIs600x750CutWithItsCornerAt240x900) {
  Engine();
  Screen::SetSize(1080, 1920);
  SceneObject* cam = SceneObject::Create("Main Camera");
  auto* camera = cam->AddComponent<Camera>();
  camera->backgroundColor = {0, 0, 1, 1};
  // A red quad over the lower left quarter of the view at distance 5: the
  // screen's middle (540, 960) is the photo's (300, 60).
  SceneObject* quad = SceneObject::Create("quad");
  quad->AddComponent<MeshFilter>()->mesh = Mesh::Quad(20, 20);
  quad->AddComponent<MeshRenderer>()->SetMaterial(Material::Create(ShaderKind::Unlit, Color::Red()));
  // The quad reaches from -20 to 0 in x and y, so its upper right corner sits exactly on the
  // view's axis.
  quad->GetTransform()->SetPosition({-10, -10, 5});

  auto* shot = SceneObject::Create("shot")->AddComponent<Screenshot>();
  shot->mainCamera = camera;
  // Width, height, x and y in reference pixels. At 1080 / 720 = 1.5 they become 600, 750, 240 and
  // 900.
  shot->WHUV = {400, 500, 160, 600};
  Frames(1);
  EXPECT_FLOAT_EQ(shot->wProportion, 1.5f);
  EXPECT_FLOAT_EQ(shot->hProportion, 1.5f);
  EXPECT_EQ(shot->PhotoRect(), (RectInt{240, 900, 600, 750}));

  Texture2D* photo = shot->CaptureCamera();
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(photo->Width(), 600);
  EXPECT_EQ(photo->Height(), 750);
  EXPECT_EQ(camera->TargetTexture(), nullptr) << "the camera renders to the screen again";
  EXPECT_EQ(RenderTarget::Active(), nullptr);
  struct Pixel {
    int x, y;
    bool red;
  };
  // The first three pixels lie ten away from the quad's corner at (300, 60) on different sides of
  // it, so a cut shifted by more than that fails. The last two are the photo's opposite corners.
  for (const Pixel p : {Pixel{290, 50, true}, Pixel{310, 50, false}, Pixel{290, 70, false}, Pixel{0, 0, true},
                        Pixel{599, 749, false}}) {
    EXPECT_EQ(photo->GetPixel32(p.x, p.y), p.red ? (Color32{255, 0, 0, 255}) : (Color32{0, 0, 255, 255}))
        << p.x << ", " << p.y;
  }
}

// Counts the live render targets of the whole process, so the exact numbers below hold only while
// nothing else in the test creates one.
size_t RenderTargets() { return ObjectRegistry::Instance().StatsByType()["RenderTarget"].count; }

TEST_F(ScreenshotTest, PhotosAreOpaqueAndShareOneTargetWhileTheScreenKeepsItsSize) {
  Engine();
  SceneObject* cam = SceneObject::Create("Main Camera");
  auto* camera = cam->AddComponent<Camera>();
  camera->backgroundColor = {0, 0, 1, 0.25f};
  auto* shot = SceneObject::Create("shot")->AddComponent<Screenshot>();
  shot->mainCamera = camera;
  shot->WHUV = {100, 100, 0, 0};
  Frames(1);

  Texture2D* first = shot->CaptureCamera();
  EXPECT_EQ(first->GetPixel32(50, 50), (Color32{0, 0, 255, 255})) << "the view's alpha is not kept";
  Texture2D* second = shot->CaptureCamera();
  EXPECT_EQ(second->GetPixels32(), first->GetPixels32());
  EXPECT_EQ(RenderTargets(), 1u);

  Screen::SetSize(360, 640);
  // No frame runs after the size change, so the capture itself has to notice it and replace the
  // target.
  Texture2D* smaller = shot->CaptureCamera();
  EXPECT_EQ(smaller->GetPixel32(10, 10), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(RenderTargets(), 1u) << "the target of the old size is gone";
  // The count is read straight after this call, so the target must be freed without waiting for a
  // frame.
  Object::Destroy(shot->GetSceneObject());
  EXPECT_EQ(RenderTargets(), 0u) << "and the last one goes with the component";
}

}  // namespace
