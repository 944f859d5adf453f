// Rendering on the real GPU path (OpenGL on Mesa's llvmpipe, headless through
// SDL's off-screen driver): cameras into render targets, pixel reads, texture
// uploads, culling, depth and anti-aliasing, scaling copies, the screen and
// its overlay, and what stage files may say about meshes and materials.
#include "support/engine_fixture.h"

#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/png.h"
#include "platform/render/render_target.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/render/screen_overlay.h"
#include "platform/scene/resources.h"
#include "platform/scene/stages.h"
#include "platform/scene/transform.h"

using namespace platform;

namespace {

// The float form goes to the camera and the byte form below is compared with what is read back, so
// the two must change together. Channels of only 0 or 1 need no rounding, which allows exact
// comparisons.
constexpr Color kBackground{0, 0, 1, 1};
constexpr Color32 kBackground32{0, 0, 255, 255};
constexpr Color32 kRed32{255, 0, 0, 255};
constexpr Color32 kGreen32{0, 255, 0, 255};

class RenderTest : public testing_support::EngineTest {
 protected:
  RenderTest() {
    // The drivers are chosen before the engine is asked for, so the choice is already in place
    // when something opens a device.
    testing_support::UseHeadlessDrivers();
    Engine();
  }

  // A camera at the origin looking along +Z into a new target.
  Camera* MakeCamera(int width, int height, int depthBits = 24, int antiAliasing = 1) {
    auto* object = SceneObject::Create("Camera");
    auto* camera = object->AddComponent<Camera>();
    camera->backgroundColor = kBackground;
    camera->SetTargetTexture(New<RenderTarget>(width, height, depthBits, antiAliasing));
    // Drawn on demand in these tests, not by the frame.
    camera->SetEnabled(false);
    return camera;
  }

  // An unlit quad facing the camera.
  MeshRenderer* MakeQuad(Vector3 position, float size, Color color, ShaderKind shader = ShaderKind::Unlit) {
    auto* object = SceneObject::Create("Quad");
    object->GetTransform()->SetPosition(position);
    object->AddComponent<MeshFilter>()->mesh = Mesh::Quad(size, size);
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->SetMaterial(Material::Create(shader, color));
    return renderer;
  }

  // The whole of the camera's target, read back.
  Texture2D* Capture(Camera& camera) {
    // MakeCamera switched the camera off for the frame loop, so the picture exists only because
    // Render is called here.
    camera.Render();
    RenderTarget* target = camera.TargetTexture();
    auto* texture = New<Texture2D>(target->Width(), target->Height());
    // ReadPixels takes its pixels from the active target. Going back to null afterwards matters,
    // because with no active target the same call reads the screen, as the stage and overlay tests
    // do.
    RenderTarget::SetActive(target);
    RenderTarget::ReadPixels(*texture, {0, 0, target->Width(), target->Height()}, 0, 0);
    RenderTarget::SetActive(nullptr);
    return texture;
  }
};

TEST_F(RenderTest, CameraDrawsAColouredQuadWhereTheCameraMathPutsIt) {
  Camera* camera = MakeCamera(64, 64);
  // Off the centre by a different amount on each axis, so a picture with x and y swapped would
  // miss the pixel checked below.
  const Vector3 spot{1.2f, 0.8f, 6};
  MakeQuad(spot, 0.5f, Color::Red());
  Texture2D* image = Capture(*camera);

  const Vector3 pixel = camera->WorldToScreenPoint(spot);
  EXPECT_EQ(image->GetPixel32(static_cast<int>(pixel.x), static_cast<int>(pixel.y)), kRed32);
  // Right and up in the world are right and up in the image (row 0 at the bottom).
  EXPECT_GT(pixel.x, 32);
  EXPECT_GT(pixel.y, 32);
  // The point opposite through the centre of the 64 x 64 picture: a picture turned half round
  // would be red here.
  EXPECT_EQ(image->GetPixel32(64 - static_cast<int>(pixel.x), 64 - static_cast<int>(pixel.y)), kBackground32);
  EXPECT_EQ(image->GetPixel32(0, 0), kBackground32);
}

TEST_F(RenderTest, ReadPixelsCopiesARectangleAtAnOffsetAndClipsToBothSides) {
  auto* source = New<Texture2D>(32, 32);
  // Red is 8 times the column and green 8 times the row, at most 248, so no two pixels are alike
  // and a match proves which pixel was copied.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      source->SetPixel32(x, y, {static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(y * 8), 7, 255});
  source->Apply();
  auto* target = New<RenderTarget>(32, 32, 0);
  // Source and target have the same size, so the copy scales nothing and the source can serve as
  // the expected picture.
  RenderTarget::Blit(*source, *target);

  auto* copy = New<Texture2D>(16, 16);
  RenderTarget::SetActive(target);
  RenderTarget::ReadPixels(*copy, {8, 4, 10, 6}, 3, 5);
  // The 10 x 6 block from (8, 4) lands on columns 3 to 12 and rows 5 to 10, so its last pixel (17,
  // 9) arrives at (12, 10). The pixels just beside it, in columns 2 and 13, keep what the new copy
  // held.
  EXPECT_EQ(copy->GetPixel32(3, 5), source->GetPixel32(8, 4));
  EXPECT_EQ(copy->GetPixel32(12, 10), source->GetPixel32(17, 9));
  EXPECT_EQ(copy->GetPixel32(2, 5), (Color32{0, 0, 0, 0}));
  EXPECT_EQ(copy->GetPixel32(13, 5), (Color32{0, 0, 0, 0}));

  // A rectangle reaching past the target and past the texture keeps the part inside both.
  RenderTarget::ReadPixels(*copy, {28, 28, 10, 10}, 10, 0);
  // The target ends at 32, which cuts the 10 x 10 block at (28, 28) to 4 x 4 pixels. Placed at
  // (10, 0) they fill columns 10 to 13 of the copy, and (31, 31) becomes (13, 3).
  EXPECT_EQ(copy->GetPixel32(10, 0), source->GetPixel32(28, 28));
  EXPECT_EQ(copy->GetPixel32(13, 3), source->GetPixel32(31, 31));
  // Clipping is reported as a warning, and the part that fits is still copied.
  EXPECT_FALSE(log_.Messages(LogLevel::Warning).empty());
  RenderTarget::SetActive(nullptr);
}

TEST_F(RenderTest, ReadPixelsWritesEachFormatInItsOwnByteOrderAndLeavesTheRestOfTheTexture) {
  auto* source = New<Texture2D>(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      source->SetPixel32(x, y, {static_cast<std::uint8_t>(x * 30), static_cast<std::uint8_t>(y * 30), 90, 200});
  source->Apply();
  auto* target = New<RenderTarget>(8, 8, 0);
  RenderTarget::Blit(*source, *target);
  RenderTarget::SetActive(target);
  for (const TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24, TextureFormat::ARGB32}) {
    SCOPED_TRACE(static_cast<int>(format));
    auto* copy = New<Texture2D>(6, 5, format);
    // Taken from the new copy and not written as a constant, since the blank pixel depends on the
    // format: RGB24 reads as opaque, the other two as fully transparent.
    const Color32 blank = copy->GetPixel32(0, 0);
    // The 4 x 3 block at (2, 1) of the target lands at (1, 2) of the copy.
    RenderTarget::ReadPixels(*copy, {2, 1, 4, 3}, 1, 2);
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 6; ++x) {
        const bool inside = x >= 1 && x < 5 && y >= 2 && y < 5;
        // Undoes both offsets: copy pixel (x, y) came from (x - 1 + 2, y - 2 + 1), so (1, 2) is
        // compared with (2, 1) of the source.
        Color32 expected = inside ? source->GetPixel32(x + 1, y - 1) : blank;
        // The source's alpha of 200 cannot be kept in RGB24, which reads back 255 inside the block
        // and outside it.
        if (format == TextureFormat::RGB24) expected.a = 255;
        EXPECT_EQ(copy->GetPixel32(x, y), expected) << x << ", " << y;
      }
    }
  }
  RenderTarget::SetActive(nullptr);
}

TEST_F(RenderTest, ARegionRenderGivesTheFullRendersPixelsInsideAndLeavesThoseOutside) {
  // What lies wholly outside the region is left out; what reaches into it, or
  // surrounds the eye, is drawn.
  Camera* camera = MakeCamera(64, 64);
  auto* sphere = SceneObject::Create("Sphere");
  sphere->GetTransform()->SetPosition({0.3f, -0.2f, 4});
  sphere->AddComponent<MeshFilter>()->mesh = Mesh::Sphere(1.2f);
  sphere->AddComponent<MeshRenderer>()->SetMaterial(Material::Create(ShaderKind::Lit, Color{0.9f, 0.5f, 0.2f, 1}));
  // Quads beside the region, across its edge, and round the eye.
  MakeQuad({-1.6f, 1.4f, 4}, 0.5f, Color::Red());
  MakeQuad({-0.9f, -0.3f, 4}, 0.8f, Color::Green(), ShaderKind::Transparent)->GetMaterial()->SetColor({0, 1, 0, 0.5f});
  // The corners lie 15 units to each side at a depth of only 0.2, far outside the view, so leaving
  // quads out by whether a corner falls inside the region would lose this one.
  MakeQuad({0, 0, 0.2f}, 30, Color{1, 1, 1, 0.2f}, ShaderKind::Transparent);
  // The whole picture is copied out first as the reference, row by row from the bottom, because
  // the same target is painted over next.
  const std::vector<Color32> full = Capture(*camera)->GetPixels32();

  auto* green = New<Texture2D>(1, 1);
  green->SetPixel32(0, 0, kGreen32);
  green->Apply();
  // One green pixel stretched over the whole target. Any pixel that the region render touches
  // outside its region, even by clearing it, then no longer matches.
  RenderTarget::Blit(*green, *camera->TargetTexture());
  const RectInt region{10, 20, 30, 25};
  Graphics::RenderCamera(*camera, region);
  auto* partial = New<Texture2D>(64, 64);
  RenderTarget::SetActive(camera->TargetTexture());
  RenderTarget::ReadPixels(*partial, {0, 0, 64, 64}, 0, 0);
  RenderTarget::SetActive(nullptr);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const bool inside = x >= region.x && x < region.XMax() && y >= region.y && y < region.YMax();
      // XMax and YMax lie one past the end, so the region is columns 10 to 39 and rows 20 to 44.
      // ASSERT stops at the first wrong pixel, where EXPECT could report thousands.
      ASSERT_EQ(partial->GetPixel32(x, y), inside ? full[static_cast<size_t>(y * 64 + x)] : kGreen32) << x << ", " << y;
    }
}

TEST_F(RenderTest, BlitScalesBilinearly) {
  auto* source = New<Texture2D>(2, 1);
  source->SetPixel32(0, 0, {0, 0, 0, 255});
  source->SetPixel32(1, 0, {200, 0, 0, 255});
  source->Apply();
  auto* target = New<RenderTarget>(8, 1, 0);
  RenderTarget::Blit(*source, *target);
  auto* copy = New<Texture2D>(8, 1);
  RenderTarget::SetActive(target);
  RenderTarget::ReadPixels(*copy, {0, 0, 8, 1}, 0, 0);
  // Clamped at the edges, blended in between.
  EXPECT_EQ(copy->GetPixel32(0, 0).r, 0);
  EXPECT_EQ(copy->GetPixel32(7, 0).r, 200);
  // The centre of pixel 3 is at 3.5 / 8 = 0.4375 of the width, and the two source centres are at
  // 0.25 and 0.75. That is 0.375 of the way between them, and 0.375 x 200 = 75. The margin of 2
  // leaves room for the GPU's rounding.
  EXPECT_NEAR(copy->GetPixel32(3, 0).r, 75, 2);
  RenderTarget::SetActive(nullptr);
}

TEST_F(RenderTest, TextureWritesReachTheGpuAfterApply) {
  Camera* camera = MakeCamera(32, 32);
  auto* texture = New<Texture2D>(8, 8, TextureFormat::RGB24);
  std::vector<Color32> green(64, kGreen32);
  texture->SetPixels32(green);
  texture->Apply();
  MeshRenderer* quad = MakeQuad({0, 0, 2}, 4, Color::White());
  quad->GetMaterial()->SetMainTexture(texture);
  // This first picture also puts the whole texture on the GPU, so the second Apply below has
  // something to update in part.
  EXPECT_EQ(Capture(*camera)->GetPixel32(16, 16), kGreen32);

  // Only the changed block goes up; the rest stays as it was.
  std::vector<Color32> red(16, kRed32);
  // The lower left quarter of the 8 x 8 texture. The quad reaches past the picture on every side,
  // so that quarter shows at (1, 1) while (30, 30) still samples the green upper right.
  texture->SetPixels32(0, 0, 4, 4, red);
  texture->Apply();
  Texture2D* image = Capture(*camera);
  EXPECT_EQ(image->GetPixel32(1, 1), kRed32);
  EXPECT_EQ(image->GetPixel32(30, 30), kGreen32);
}

TEST_F(RenderTest, MipmappedTexturesSampleTheirChainWhenSmall) {
  Camera* camera = MakeCamera(64, 64);
  // A one-pixel checkerboard averages to grey in every level above the first.
  auto* texture = New<Texture2D>(256, 256, TextureFormat::RGBA32, /*mipChain=*/true);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      texture->SetPixel32(x, y, (x + y) % 2 ? Color32{255, 255, 255, 255} : Color32{0, 0, 0, 255});
  texture->SetFilter(FilterMode::Trilinear);
  texture->Apply();
  // Far enough to cover about eight pixels: the chain's 8 x 8 level or so.
  MeshRenderer* quad = MakeQuad({0, 0, 40}, 3, Color::White());
  quad->GetMaterial()->SetMainTexture(texture);
  const Color32 grey = Capture(*camera)->GetPixel32(32, 32);
  // Half black and half white averages to about 128. Sampling the first level alone could land on
  // a black or white pixel, far outside the margin of 12.
  EXPECT_NEAR(grey.r, 128, 12);

  // Rewriting the texture rebuilds and re-sends the chain.
  std::vector<Color32> red(256 * 256, kRed32);
  texture->SetPixels32(red);
  texture->Apply();
  // Exact red needs every sampled level to be rebuilt: one left from the checkerboard would mix
  // grey into it.
  EXPECT_EQ(Capture(*camera)->GetPixel32(32, 32), kRed32);
}

TEST_F(RenderTest, CullingMaskDrawsOnlyTheCamerasLayers) {
  Camera* camera = MakeCamera(64, 32);
  MakeQuad({-1, 0, 3}, 1, Color::Red())->GetSceneObject()->SetLayer(0);
  MakeQuad({1, 0, 3}, 1, Color::Green())->GetSceneObject()->SetLayer(8);
  // The mask holds one bit for each layer, so this one lets through layer 8 and not layer 0.
  camera->cullingMask = 1 << 8;
  Texture2D* image = Capture(*camera);
  const Vector3 left = camera->WorldToScreenPoint({-1, 0, 3});
  const Vector3 right = camera->WorldToScreenPoint({1, 0, 3});
  EXPECT_EQ(image->GetPixel32(static_cast<int>(left.x), static_cast<int>(left.y)), kBackground32);
  EXPECT_EQ(image->GetPixel32(static_cast<int>(right.x), static_cast<int>(right.y)), kGreen32);

  // All bits set, so every layer is drawn, and the quad on layer 0 appears without having been
  // touched.
  camera->cullingMask = -1;
  image = Capture(*camera);
  EXPECT_EQ(image->GetPixel32(static_cast<int>(left.x), static_cast<int>(left.y)), kRed32);
}

TEST_F(RenderTest, DepthBufferHidesFarSurfacesOnlyWhenTheTargetHasOne) {
  // Opaque meshes draw nearest first, so without depth the far one paints over.
  MakeQuad({0, 0, 2}, 1, Color::Red());
  MakeQuad({0, 0, 4}, 4, Color::Green());
  // Both quads cover the centre pixel. With depth, the green one comes second and is rejected
  // there as farther away; with 0 depth bits nothing rejects it, and it paints over the red.
  EXPECT_EQ(Capture(*MakeCamera(32, 32, 24))->GetPixel32(16, 16), kRed32);
  EXPECT_EQ(Capture(*MakeCamera(32, 32, 0))->GetPixel32(16, 16), kGreen32);
}

TEST_F(RenderTest, AntiAliasingBlendsEdgesAndIsResolvedBeforeReading) {
  auto* quad = MakeQuad({0, 0, 3}, 1.5f, Color::Red());
  // Slanted edges cut through pixels; upright ones could fall on pixel borders and leave nothing
  // to blend.
  quad->GetTransform()->SetEulerAngles({0, 0, 30});
  // Counts the pixels that are neither pure quad nor pure background. Each call makes its own
  // camera and target, while the quad is shared, so only the sample count differs.
  auto edgeColours = [&](int samples) {
    Texture2D* image = Capture(*MakeCamera(48, 48, 24, samples));
    int mixed = 0;
    for (const Color32 pixel : image->GetPixels32())
      if (pixel != kRed32 && pixel != kBackground32) ++mixed;
    return mixed;
  };
  // With one sample a pixel is wholly quad or wholly background. With four, a pixel on the edge
  // averages its samples into a colour between the two.
  EXPECT_EQ(edgeColours(1), 0);
  EXPECT_GT(edgeColours(4), 10);
}

TEST_F(RenderTest, TransparentAndSpriteRenderersBlendInSortingOrder) {
  // Layers listed earlier are drawn earlier, so Back ends up under Front.
  SortingLayers::SetLayers({"Back", "Default", "Front"});
  Camera* camera = MakeCamera(32, 32);
  auto* texture = New<Texture2D>(4, 4);
  texture->SetPixels32(std::vector<Color32>(16, Color32{255, 255, 255, 255}));
  texture->Apply();
  auto sprite = [&](const char* layer, Color color) {
    auto* object = SceneObject::Create("Sprite");
    object->GetTransform()->SetPosition({0, 0, 1});
    auto* renderer = object->AddComponent<SpriteRenderer>();
    // Four pixels at one pixel per unit make a sprite 4 units wide, which at distance 1 covers the
    // centre of the picture.
    renderer->SetSprite(Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 1));
    renderer->SetColor(color);
    renderer->SetSortingLayerName(layer);
    return renderer;
  };
  // Made front first: the sorting layer, not the order of making, decides.
  sprite("Front", {0, 1, 0, 0.5f});
  sprite("Back", Color::Red());
  // Red goes first and covers the blue background, then green at half alpha gives (128, 128, 0).
  // In the order of making, the opaque red would come last and leave (255, 0, 0).
  const Color32 mixed = Capture(*camera)->GetPixel32(16, 16);
  EXPECT_NEAR(mixed.r, 128, 2);
  EXPECT_NEAR(mixed.g, 128, 2);
  EXPECT_EQ(mixed.b, 0);
  // Leaves Default as the only layer for whatever runs next in this process.
  SortingLayers::SetLayers({"Default"});
}

TEST_F(RenderTest, LitSurfacesAreShadedByTheLight) {
  Camera* camera = MakeCamera(32, 32);
  MakeQuad({0, 0, 2}, 4, Color::White(), ShaderKind::Lit);
  const Color32 lit = Capture(*camera)->GetPixel32(16, 16);
  // The test makes no light of its own, so this is the shading a scene gets by default: darker
  // than the white material but not black, and without a tint, as equal red and green show.
  EXPECT_GT(lit.r, 100);
  EXPECT_LT(lit.r, 255);
  EXPECT_EQ(lit.r, lit.g);
}

TEST_F(RenderTest, MaterialCopiesAreIndependent) {
  auto* texture = New<Texture2D>(2, 2);
  Material* original = Material::Create(ShaderKind::Unlit, Color::Red());
  original->SetMainTexture(texture);
  original->SetFloat("_Glossiness", 0.25f);
  Material* copy = Material::CopyOf(*original);
  EXPECT_EQ(copy->GetColor(), Color::Red());
  // The copy points at the same texture object; only the reference is copied, not the pixels.
  EXPECT_EQ(copy->MainTexture(), texture);
  EXPECT_EQ(copy->Shader(), ShaderKind::Unlit);
  EXPECT_EQ(copy->GetFloat("_Glossiness"), 0.25f);

  copy->SetColor(Color::Green());
  copy->SetMainTexture(nullptr);
  copy->SetFloat("_Glossiness", 1);
  copy->SetShader(ShaderKind::Lit);
  EXPECT_EQ(original->GetColor(), Color::Red());
  EXPECT_EQ(original->MainTexture(), texture);
  EXPECT_EQ(original->GetFloat("_Glossiness"), 0.25f);
  EXPECT_EQ(original->Shader(), ShaderKind::Unlit);
  // The name "_Color" reaches the same colour as the calls without a name: the copy's green was
  // set without one and is read back by it below.
  original->SetColor("_Color", Color::Blue());
  EXPECT_EQ(copy->GetColor("_Color"), Color::Green());
}

TEST_F(RenderTest, StageFilesBuildShapesAndLoadMaterialAssets) {
  // The asset is found by its path under the resources without the ".material.json" ending, which
  // is why the stage below names only "materials/leaf".
  WriteResource("materials/leaf.material.json", R"({"shader": "Unlit", "color": [0, 1, 0, 1]})");
  WriteStage("Shapes", R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera", "backgroundColor": [0, 0, 1, 1]}]},
    {"name": "Leaf", "position": [0, 0, 3], "components": [
      {"type": "MeshFilter", "shape": "quad", "size": [3, 3, 0]},
      {"type": "MeshRenderer", "material": {"resource": "materials/leaf"}}]}
  ]})");
  Engine().GetStages().Load("Shapes");
  Frames(2);
  auto* filter = SceneObject::Find("Leaf")->GetComponent<MeshFilter>();
  ASSERT_NE(filter->mesh.Get(), nullptr);
  // Extents are half sizes, so a quad of size 3 has 1.5.
  EXPECT_FLOAT_EQ(filter->mesh->GetBounds().extents.x, 1.5f);

  // The frame drew the main camera onto the screen.
  auto* screen = New<Texture2D>(Screen::Width(), Screen::Height(), TextureFormat::RGB24);
  // No target is active here, so this reads the screen.
  RenderTarget::ReadPixels(*screen, {0, 0, Screen::Width(), Screen::Height()}, 0, 0);
  EXPECT_EQ(screen->GetPixel32(Screen::Width() / 2, Screen::Height() / 2), kGreen32);
  EXPECT_EQ(screen->GetPixel32(2, 2), kBackground32);
}

// A careless author's material: the problems name the file and the JSON
// pointer of the field, and the material loads with what it can use.
TEST_F(RenderTest, AMaterialAssetsProblemsNameTheFileAndTheField) {
  WriteResource("materials/odd.material.json",
                R"({"shader": "Glossy", "mainTexture": {"resource": "textures/lipz"}, "color": [1, 0, 0, 1]})");
  // The errors are expected, so the console is silenced during the load; log_ records them all the
  // same for the checks below.
  Log::SetConsoleEnabled(false);
  auto* material = Engine().GetResources().Load<Material>("materials/odd");
  Log::SetConsoleEnabled(true);
  // Bad fields do not fail the load: the material still comes back, with the valid colour applied
  // although the fields before it were refused, and with no texture.
  ASSERT_NE(material, nullptr);
  const std::string file = (Assets() / "resources" / "materials" / "odd.material.json").string();
  EXPECT_TRUE(log_.Contains(LogLevel::Error, file + ": at /shader: unknown shader 'Glossy'"));
  EXPECT_TRUE(
      log_.Contains(LogLevel::Error, file + ": at /mainTexture: no Texture2D at the resource path 'textures/lipz'"));
  EXPECT_EQ(material->GetColor(), Color::Red());
  EXPECT_EQ(material->MainTexture(), nullptr);
}

TEST_F(RenderTest, OverlayQuadsDrawOverTheCamerasWithClipping) {
  // The provider captures nothing and reaches its state through these statics. Once the flag is
  // off it returns before using the texture, so later calls add no quads.
  static bool overlayOn = false;
  static Texture2D* overlayTexture = nullptr;
  ScreenOverlay::AddProvider(Engine(), [](std::vector<ScreenQuad>& out) {
    if (!overlayOn) return;
    out.push_back({Rect{10, 20, 100, 50}, Color::Red(), nullptr, Rect{0, 0, 1, 1}, Rect{}});
    out.push_back(
        {Rect{200, 200, 100, 100}, Color::White(), overlayTexture, Rect{0, 0, 1, 1}, Rect{200, 200, 50, 100}});
  });
  overlayOn = true;
  overlayTexture = New<Texture2D>(2, 2);
  overlayTexture->SetPixels32(std::vector<Color32>(4, kGreen32));
  overlayTexture->Apply();
  // The picture of this frame is read after the provider has stopped.
  Graphics::DrawNextFrame();
  // The frame is drawn here while the provider is on. Without the request above, a headless frame
  // would stay undrawn and the read below would draw one without the quads.
  Frames(1);
  overlayOn = false;
  auto* screen = New<Texture2D>(Screen::Width(), Screen::Height());
  RenderTarget::ReadPixels(*screen, {0, 0, Screen::Width(), Screen::Height()}, 0, 0);
  EXPECT_EQ(screen->GetPixel32(10, 20), kRed32);
  // The quad from (10, 20) of size 100 x 50 ends before (110, 70), so (109, 69) is its last pixel
  // and the next one out is still black.
  EXPECT_EQ(screen->GetPixel32(109, 69), kRed32);
  EXPECT_EQ(screen->GetPixel32(110, 70), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(screen->GetPixel32(220, 250), kGreen32);
  // Inside the quad, which reaches x 300, but outside its clip, which ends at x 250; the pixel at
  // x 220 lies inside both.
  EXPECT_EQ(screen->GetPixel32(280, 250), (Color32{0, 0, 0, 255}));
}

TEST_F(RenderTest, ScreenCaptureWritesAPngOfWhatTheStageShows) {
  WriteStage("Red", R"({"objects": [
    {"name": "Main Camera", "components": [{"type": "Camera", "backgroundColor": [1, 0, 0, 1]}]}]})");
  Engine().GetStages().Load("Red");
  Frames(3);
  const auto file = UserFolder() / "shot.png";
  // An ASSERT, because the checks below read the file that this call has to write.
  ASSERT_TRUE(Graphics::SaveScreen(file));
  Texture2D* loaded = LoadPNG(file);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Width(), Screen::Width());
  EXPECT_EQ(loaded->Height(), Screen::Height());
  EXPECT_EQ(loaded->GetPixel32(5, 5), kRed32);
}

TEST_F(RenderTest, HeadlessFramesNobodyReadsAreNotDrawnAndAScreenReadDrawsTheStageAsItIs) {
  // Unlike those from MakeCamera, this camera stays enabled and has no target, so it belongs to
  // the screen's picture.
  auto* camera = SceneObject::Create("Main Camera")->AddComponent<Camera>();
  camera->backgroundColor = Color::Red();
  Frames(3);
  EXPECT_FALSE(Graphics::IsOpen()) << "nothing was drawn, so nothing was opened";
  auto* screen = New<Texture2D>(Screen::Width(), Screen::Height());
  // Every call reads the whole screen into the same texture and hands back one pixel by value, so
  // an earlier result is not changed by a later read.
  auto screenPixel = [screen] {
    RenderTarget::ReadPixels(*screen, {0, 0, Screen::Width(), Screen::Height()}, 0, 0);
    return screen->GetPixel32(5, 5);
  };
  // The first read is what opens the device and draws the stage, since the three frames before it
  // drew nothing.
  EXPECT_EQ(screenPixel(), kRed32);

  camera->backgroundColor = Color::Green();
  Frames(1);
  // The frame in between made the earlier picture out of date, so this read draws again and finds
  // the new colour.
  EXPECT_EQ(screenPixel(), kGreen32);

  // A frame asked for is drawn at its render step, and its picture stays.
  camera->backgroundColor = kBackground;
  Graphics::DrawNextFrame();
  Frames(1);
  camera->backgroundColor = Color::White();
  // White was set after the requested frame had been drawn, so getting blue shows that the read
  // returned that frame's picture and did not draw the stage again.
  EXPECT_EQ(screenPixel(), kBackground32);
  EXPECT_EQ(screenPixel(), kBackground32) << "a second read draws nothing new";
}

TEST_F(RenderTest, EnginesThatDrawNothingOpenNoDevice) {
  SceneObject::Create("Empty");
  Frames(3);
  EXPECT_FALSE(Graphics::IsOpen());
}

}  // namespace
