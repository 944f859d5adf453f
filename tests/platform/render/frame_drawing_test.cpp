// Which screen frames are drawn: a frame that would draw the picture the
// screen already holds is not drawn again, and every change to what the
// frame draws (an object, a material, a texture, a mesh, the camera, the
// overlay) makes it draw. And the count of fragments a frame writes, which
// gives its overdraw. Headless, each frame asked for (DrawNextFrame), which
// is how a window draws every frame.
#include "support/engine_fixture.h"

#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_target.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/render/screen_overlay.h"
#include "platform/scene/transform.h"

#include <functional>
#include <vector>

using namespace platform;

namespace {

// What the overlay provider of these tests' engines adds.
std::vector<ScreenQuad>& TestOverlay() {
  // One list for the whole process: the provider registered in the fixture reads it and the tests
  // edit it. It outlives each test, so the fixture empties it both before and after use.
  static std::vector<ScreenQuad> quads;
  return quads;
}

class FrameDrawingTest : public testing_support::EngineTest {
 public:  // the table of changes reaches into the scene
  // The members are public because the change table's lambdas take a FrameDrawingTest&. Protected
  // members would be reachable only through the class TEST_F derives from it.
  FrameDrawingTest() {
    testing_support::UseHeadlessDrivers();
    TestOverlay().clear();
    // The quads are copied from the list whenever the provider is called, so a test changes the
    // overlay by editing TestOverlay() and registers nothing again.
    ScreenOverlay::AddProvider(Engine(), [](std::vector<ScreenQuad>& out) {
      out.insert(out.end(), TestOverlay().begin(), TestOverlay().end());
    });
    camera_ = SceneObject::Create("Main Camera")->AddComponent<Camera>();
    texture_ = New<Texture2D>(4, 4);
    texture_->Apply();
    // Set before MakeQuad runs, which hands this one mesh to every quad it makes. An edit to its
    // vertices therefore reaches all of them.
    mesh_ = Mesh::Quad(1, 1);
    quad_ = MakeQuad({0, 0, 5}, Color::Red());
    quad_->GetMaterial()->SetMainTexture(texture_);
  }
  ~FrameDrawingTest() override { TestOverlay().clear(); }

  // Each quad asks for a material of its own, so a test can recolour or retexture quad_ without
  // touching the others.
  MeshRenderer* MakeQuad(Vector3 position, Color color) {
    auto* object = SceneObject::Create("Quad");
    object->GetTransform()->SetPosition(position);
    object->AddComponent<MeshFilter>()->mesh = mesh_;
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->SetMaterial(Material::Create(ShaderKind::Unlit, color));
    return renderer;
  }

  // Runs one frame whose screen is drawn unless unchanged; whether it was drawn.
  bool FrameDrawn() {
    // The counter is compared across exactly one frame: 7 before and 8 after means drawn, 7 and 7
    // means skipped.
    const std::uint64_t before = Graphics::DrawnFrames();
    Graphics::DrawNextFrame();
    Frames(1);
    return Graphics::DrawnFrames() > before;
  }

  // Copies the whole screen into a temporary texture and destroys it at once. It reads what the
  // screen holds now and runs no frame, so a skipped frame can be checked too.
  Color32 ScreenPixel(int x, int y) {
    auto* screen = New<Texture2D>(Screen::Width(), Screen::Height());
    RenderTarget::ReadPixels(*screen, {0, 0, Screen::Width(), Screen::Height()}, 0, 0);
    const Color32 pixel = screen->GetPixel32(x, y);
    Object::DestroyImmediate(screen);
    return pixel;
  }

  Camera* camera_ = nullptr;
  Texture2D* texture_ = nullptr;
  Mesh* mesh_ = nullptr;
  MeshRenderer* quad_ = nullptr;
  // Null until the "an object added" change sets it; the "an object hidden" change right after
  // dereferences it.
  MeshRenderer* other_ = nullptr;
};

TEST_F(FrameDrawingTest, AFrameThatChangesNothingIsNotDrawnAndEveryKindOfChangeIsDrawn) {
  struct Change {
    const char* what;
    std::function<void(FrameDrawingTest&)> apply;
  };
  // The changes pile up on one scene, so their order matters. The texture's own changes come while
  // quad_ still shows it, before the material drops it, and quad_ is disabled last because earlier
  // rows need it drawn.
  const Change changes[] = {
      {"an object moved",
       [](auto& t) {
         t.quad_->GetTransform()->SetPosition({0.01f, 0, 5});
       }},
      {"an object turned",
       [](auto& t) {
         t.quad_->GetTransform()->SetEulerAngles({0, 0, 1});
       }},
      {"an object scaled",
       [](auto& t) {
         t.quad_->GetTransform()->SetLocalScale({1.01f, 1, 1});
       }},
      {"an object added",
       [](auto& t) {
         t.other_ = t.MakeQuad({1, 1, 6}, Color::Green());
       }},
      {"an object hidden", [](auto& t) { t.other_->GetSceneObject()->SetActive(false); }},
      {"a material's colour",
       [](auto& t) {
         t.quad_->GetMaterial()->SetColor({1, 0, 0, 0.99f});
       }},
      {"a material's texture offset",
       [](auto& t) {
         t.quad_->GetMaterial()->SetMainTextureOffset({0.5f, 0});
       }},
      {"a texture's pixels applied",
       [](auto& t) {
         t.texture_->SetPixel32(1, 1, {0, 0, 0, 255});
         t.texture_->Apply();
       }},
      {"a texture's filter", [](auto& t) { t.texture_->SetFilter(FilterMode::Point); }},
      {"a texture's wrap mode", [](auto& t) { t.texture_->SetWrapMode(TextureWrapMode::Clamp); }},
      {"a material's texture", [](auto& t) { t.quad_->GetMaterial()->SetMainTexture(nullptr); }},
      {"a mesh's vertices",
       [](auto& t) {
         // The vertices are written in place through a plain field, so MarkChanged has to follow
         // to report the edit.
         t.mesh_->vertices[0].x -= 0.1f;
         t.mesh_->MarkChanged();
       }},
      {"the camera moved",
       [](auto& t) {
         t.camera_->GetTransform()->SetPosition({0, 0.01f, 0});
       }},
      {"the camera's background", [](auto& t) { t.camera_->backgroundColor.g += 1.0f / 255; }},
      {"the camera's field of view", [](auto& t) { t.camera_->fieldOfView += 1; }},
      {"an overlay quad added",
       [](auto&) {
         TestOverlay().push_back({Rect{10, 10, 20, 20}, Color::White(), nullptr, {0, 0, 1, 1}, {}});
       }},
      {"an overlay quad's texture applied",
       [](auto& t) {
         // The frame run inside this change puts the new quad on the screen first. That leaves
         // only the new pixel for the loop's check to notice, and since the material has dropped
         // the texture by now, the overlay is what uses it.
         TestOverlay().push_back({Rect{10, 10, 20, 20}, Color::White(), t.texture_, {0, 0, 1, 1}, {}});
         t.FrameDrawn();
         t.texture_->SetPixel32(0, 0, {9, 9, 9, 255});
         t.texture_->Apply();
       }},
      {"a renderer disabled", [](auto& t) { t.quad_->SetEnabled(false); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    // The result is dropped: this frame only brings the screen up to date, and in the first round
    // it draws the fresh scene. The next check then proves a still baseline, so the draw after the
    // change can be put down to that change.
    FrameDrawn();
    EXPECT_FALSE(FrameDrawn()) << "nothing changed";
    change.apply(*this);
    EXPECT_TRUE(FrameDrawn());
    EXPECT_FALSE(FrameDrawn()) << "nothing changed since";
  }
}

TEST_F(FrameDrawingTest, AFrameNotDrawnLeavesTheScreenShowingTheLastFrame) {
  camera_->backgroundColor = Color::Blue();
  ASSERT_TRUE(FrameDrawn());
  EXPECT_FALSE(FrameDrawn());
  // Pixel (3, 3) lies in a corner, clear of the small quad in the middle, so it shows the camera's
  // background.
  EXPECT_EQ(ScreenPixel(3, 3), (Color32{0, 0, 255, 255}));
  camera_->backgroundColor = Color::Green();
  EXPECT_TRUE(FrameDrawn());
  EXPECT_EQ(ScreenPixel(3, 3), (Color32{0, 255, 0, 255}));
}

TEST_F(FrameDrawingTest, ACameraDrawnIntoTheScreenOnItsOwnMakesTheNextFrameDraw) {
  ASSERT_TRUE(FrameDrawn());
  auto* other = SceneObject::Create("Other")->AddComponent<Camera>();
  // Disabled, so the frames leave this camera out and only the explicit Render() below puts its
  // white on the screen.
  other->SetEnabled(false);
  other->backgroundColor = Color::White();
  other->Render();
  EXPECT_TRUE(FrameDrawn()) << "the screen held the other camera's picture";
  EXPECT_NE(ScreenPixel(3, 3), (Color32{255, 255, 255, 255}));
}

TEST_F(FrameDrawingTest, FramesWithACameraDrawingIntoATargetAreAlwaysDrawn) {
  auto* offscreen = SceneObject::Create("Offscreen")->AddComponent<Camera>();
  offscreen->SetTargetTexture(New<RenderTarget>(16, 16));
  // The new camera would make this frame draw anyway, so its result says nothing. The second frame
  // has no change behind it.
  FrameDrawn();
  EXPECT_TRUE(FrameDrawn()) << "what else draws into the target is not known";
}

TEST_F(FrameDrawingTest, FragmentsCountWhatTheDrawsWriteAndNearerOpaqueSurfacesHideFartherOnes) {
  const double pixels = static_cast<double>(Screen::Width()) * Screen::Height();
  auto overdraw = [pixels] {
    const auto fragments = Graphics::CountScreenFragments();
    // A missing count becomes -1, which no expectation here accepts, so it cannot pass for an
    // overdraw of 0.
    return fragments ? static_cast<double>(*fragments) / pixels : -1;
  };
  quad_->SetEnabled(false);
  EXPECT_EQ(overdraw(), 0) << "clears write no fragments";
  const float width = static_cast<float>(Screen::Width()), height = static_cast<float>(Screen::Height());
  TestOverlay().push_back({Rect{0, 0, width, height}, Color::White(), nullptr, {0, 0, 1, 1}, {}});
  EXPECT_DOUBLE_EQ(overdraw(), 1);
  // Overlay quads add up instead of hiding each other. On a 720 by 1280 screen that is 921600 +
  // 460800 fragments over 921600 pixels, or 1.5.
  TestOverlay().push_back({Rect{0, 0, width, height / 2}, Color::Red(), nullptr, {0, 0, 1, 1}, {}});
  EXPECT_DOUBLE_EQ(overdraw(), 1.5);
  TestOverlay().clear();

  // Two opaque walls filling the view, the near one made last: drawn nearest
  // first, the far one's fragments fail the depth test and are not written.
  const Vector3 size{40, 40, 1};
  // Made first on purpose: drawn in the order of creation, both walls would write every pixel and
  // the overdraw would be 2.
  MeshRenderer* far = MakeQuad({0, 0, 9}, Color::Green());
  far->GetTransform()->SetLocalScale(size);
  MeshRenderer* near = MakeQuad({0, 0, 8}, Color::Blue());
  near->GetTransform()->SetLocalScale(size);
  EXPECT_DOUBLE_EQ(overdraw(), 1);
  EXPECT_EQ(ScreenPixel(3, 3), (Color32{0, 0, 255, 255}));
}

}  // namespace
