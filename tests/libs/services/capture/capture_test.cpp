// Captures from real renders (sizes, the strip's offset, cameras drawn over
// one another, the targets put back), texture scaling and the copies between
// targets and textures, and the photo files: saved, loaded back through the
// "file://" request and deleted, with names that would leave their folder
// refused.
#include "libs/services/capture/cc_shot.h"
#include "libs/services/capture/render_texture_util.h"
#include "libs/services/capture/texture_asset_utils.h"

#include "support/engine_fixture.h"

#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/png.h"
#include "platform/render/render_target.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/storage/storage.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>

using namespace platform;

namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

// Runs the routines of a test.
class RoutineHost : public Behaviour {
  LIPSTICK_OBJECT(RoutineHost, Behaviour)
};
LIPSTICK_REGISTER(RoutineHost, "Tests.Services.RoutineHost");

class CaptureTest : public testing_support::EngineTest {
 protected:
  CaptureTest() { Engine(); }

  // A camera looking at a red quad that covers the left half of its view
  // over a blue background (or, with `clear` false, over what is there).
  static Camera* Scene(const char* name = "Main Camera", bool clear = true, float quadZ = 5) {
    auto* camera = SceneObject::Create(name)->AddComponent<Camera>();
    camera->backgroundColor = {0, 0, 1, 1};
    // Clearing only depth keeps the colours that earlier cameras drew, so this camera's quad lands
    // on top of them.
    if (!clear) camera->clearFlags = CameraClearFlags::Depth;
    SceneObject* quad = SceneObject::Create("quad");
    quad->AddComponent<MeshFilter>()->mesh = Mesh::Quad(40, 40);
    quad->AddComponent<MeshRenderer>()->SetMaterial(Material::Create(ShaderKind::Unlit, Color::Red()));
    // The quad is 40 units wide and centred on x = -20, so it spans -40 to 0 and its right edge
    // falls on the middle of the view. Tests probe on both sides of that edge. The material is
    // unlit, so the pixels can be compared exactly.
    quad->GetTransform()->SetPosition({-20, 0, quadZ});
    return camera;
  }
  static Texture2D* Filled(int w, int h, Color32 color) {
    auto* texture = New<Texture2D>(w, h);
    texture->SetPixels32(std::vector<Color32>(static_cast<size_t>(w * h), color));
    texture->Apply();
    return texture;
  }
};

TEST_F(CaptureTest, ScreenShotsHaveTheirSizesAndTheStripIsCentred) {
  Screen::SetSize(1080, 2340);
  Scene();
  // At half scale the edge between red and blue sits at column 270 of 540, and the probes stay ten
  // pixels away from it on either side.
  Texture2D* half = CCShot::GetScreenShot(0.5f);
  EXPECT_EQ(half->Width(), 540);
  EXPECT_EQ(half->Height(), 1170);
  EXPECT_EQ(half->Format(), TextureFormat::RGB24);
  EXPECT_EQ(half->GetPixel32(260, 585), kRed);
  EXPECT_EQ(half->GetPixel32(280, 585), kBlue);

  // 2340 / 768 * 300 = 914.0625 wide, from x = 82.96875: the middle (540)
  // is at strip column 457.
  Texture2D* strip = CCShot::GetScreenShotWithWidth(300, nullptr, TextureFormat::RGBA32);
  // The fractional width of 914.0625 is cut to 914. The probes at 452 and 462 are five pixels
  // either side of the edge, so a strip taken from x = 0 would show red at both.
  EXPECT_EQ(strip->Width(), 914);
  EXPECT_EQ(strip->Height(), 2340);
  EXPECT_EQ(strip->GetPixel32(452, 1170), kRed);
  EXPECT_EQ(strip->GetPixel32(462, 1170), kBlue);

  // A fractional width is truncated, not rounded: 300.7 gives 300.
  Texture2D* rect = CCShot::GetScreenShotWithRect({0, 0, 300.7f, 200}, nullptr, TextureFormat::ARGB32);
  EXPECT_EQ(rect->Width(), 300);
  EXPECT_EQ(rect->Format(), TextureFormat::ARGB32);
  // The rect starts at x = 500, so the screen's middle at 540 is column 40 of the result, between
  // the probes at 10 and 70.
  Texture2D* smooth = CCShot::GetScreenShotWithRectaa({500, 1000, 80, 40}, nullptr);
  EXPECT_EQ(smooth->Width(), 80);
  EXPECT_EQ(smooth->GetPixel32(10, 20), kRed);
  EXPECT_EQ(smooth->GetPixel32(70, 20), kBlue);
}

TEST_F(CaptureTest, CapturesPutBackTheCameraTargetAndTheActiveTarget) {
  Camera* camera = Scene();
  // Two separate targets are used because a capture has to restore two things: the camera's own
  // target and the global active one. Putting back null, or one in place of the other, would fail.
  auto* own = New<RenderTarget>(64, 64);
  auto* active = New<RenderTarget>(32, 32);
  camera->SetTargetTexture(own);
  RenderTarget::SetActive(active);
  CCShot::GetScreenShotWithRectaa({0, 0, 10, 10}, camera);
  EXPECT_EQ(camera->TargetTexture(), own);
  EXPECT_EQ(RenderTarget::Active(), active);
  // The active target is global state, so it is reset here to keep it from reaching whatever runs
  // next. The scaling test does the same.
  RenderTarget::SetActive(nullptr);
}

TEST_F(CaptureTest, CaptureCamerasDrawsEachPresentCameraOverTheLast) {
  Camera* background = Scene("Main Camera");
  auto* blank = SceneObject::Create("blank")->AddComponent<Camera>();
  blank->backgroundColor = {0, 1, 0, 1};
  blank->cullingMask = 0;
  // It clears to green and draws nothing: first it is drawn over, last it covers all.
  Texture2D* shot = CCShot::CaptureCameras({0, 0, 720, 1280}, {blank, nullptr, background});
  EXPECT_EQ(shot->Format(), TextureFormat::RGBA32);
  EXPECT_EQ(shot->GetPixel32(100, 640), kRed);
  EXPECT_EQ(shot->GetPixel32(600, 640), kBlue);
  Texture2D* covered = CCShot::CaptureCameras({0, 0, 720, 1280}, {background, blank});
  EXPECT_EQ(covered->GetPixel32(100, 640), (Color32{0, 255, 0, 255}));
  // An empty list is an error, not an empty picture.
  EXPECT_THROW(CCShot::CaptureCameras({0, 0, 1, 1}, {}), std::invalid_argument);
}

TEST_F(CaptureTest, WithoutAnyCameraACaptureThrows) {
  // No scene is built here, so the fallback for a missing camera finds none either, and the
  // capture must throw instead of returning a texture.
  EXPECT_THROW(CCShot::GetScreenShot(1), std::invalid_argument);
  EXPECT_THROW(CCShot::GetScreenShotWithRect({0, 0, 4, 4}, nullptr, TextureFormat::RGB24), std::invalid_argument);
}

TEST_F(CaptureTest, ScalingSamplesBilinearlyAndTheTargetCopiesKeepThePixels) {
  auto* source = New<Texture2D>(2, 1, TextureFormat::RGBA32);
  source->SetPixel32(0, 0, Color32{0, 0, 0, 255});
  source->SetPixel32(1, 0, Color32{200, 0, 0, 255});
  // Clamping keeps samples near an edge from blending with the opposite edge, as a repeating
  // texture would.
  source->SetWrapMode(TextureWrapMode::Clamp);
  Texture2D* scaled = CCShot::ScaleTexture(source, 4, 2);
  EXPECT_EQ(scaled->Width(), 4);
  EXPECT_EQ(scaled->Format(), TextureFormat::RGBA32);
  // Columns are sampled at x / 4, which gives 0, 0.25, 0.5 and 0.75 and not the pixel centres. Row
  // 1 of 2 is sampled at 0.5.
  for (int x = 0; x < 4; ++x)
    EXPECT_EQ(scaled->GetPixel(x, 1), source->GetPixelBilinear(static_cast<float>(x) / 4.0f, 0.5f)) << x;
  // Rows are sampled at y / targetHeight, whatever the width.
  auto* column = New<Texture2D>(1, 2, TextureFormat::RGBA32);
  column->SetPixel32(0, 0, Color32{0, 0, 0, 255});
  column->SetPixel32(0, 1, Color32{0, 200, 0, 255});
  column->SetWrapMode(TextureWrapMode::Clamp);
  // Width and height differ on purpose. Row 1 must be sampled at 1 / 4; dividing by the width of 2
  // would give 0.5 and a different green.
  Texture2D* tall = CCShot::ScaleTexture(column, 2, 4);
  for (int y = 0; y < 4; ++y)
    EXPECT_EQ(tall->GetPixel(1, y), column->GetPixelBilinear(0.5f, static_cast<float>(y) / 4.0f)) << y;

  // The target is half the texture's size in whole pixels, so 101 x 51 becomes 50 x 25. It is left
  // as the active target, and the copy back must not change that. A single colour lets the pixel
  // survive the resampling exactly.
  RenderTarget* half = Util::TextureToRenderTarget(Filled(101, 51, Color32{10, 200, 30, 255}));
  EXPECT_EQ(half->Width(), 50);
  EXPECT_EQ(half->Height(), 25);
  EXPECT_EQ(half->DepthBits(), 0);
  EXPECT_EQ(RenderTarget::Active(), half);
  Texture2D* back = Util::RenderTargetToTexture(half);
  EXPECT_EQ(back->Format(), TextureFormat::ARGB32);
  EXPECT_EQ(back->WrapMode(), TextureWrapMode::Clamp);
  EXPECT_EQ(back->Width(), 50);
  EXPECT_EQ(back->GetPixel32(25, 12), (Color32{10, 200, 30, 255}));
  EXPECT_EQ(RenderTarget::Active(), half);
  RenderTarget::SetActive(nullptr);
}

TEST_F(CaptureTest, CacheAndPersistentFilesStayInTheirFolders) {
  const auto& folders = Engine().Folders();
  Texture2D* texture = Filled(4, 4, kRed);
  const std::string path = CCShot::SaveTexture("shot.png", texture);
  EXPECT_EQ(path, (folders.temporaryCache / "shot.png").string());
  EXPECT_TRUE(Files::Exists(path));
  const auto before = Files::ReadBytes(path);
  // A null texture gives an empty path here, whereas the persistent-data variant at the end of
  // this test throws.
  EXPECT_EQ(CCShot::SaveTexture("shot.png", nullptr), "");
  EXPECT_EQ(Files::ReadBytes(path), before);  // the old file stays

  // The refusals below are expected, so console output is switched off while they happen and
  // switched on again afterwards.
  Log::SetConsoleEnabled(false);
  EXPECT_EQ(CCShot::SaveTexture("../escaped.png", texture), "");
  EXPECT_FALSE(Files::Exists(folders.temporaryCache.parent_path() / "escaped.png"));
  EXPECT_EQ(CCShot::SaveTexture("/tmp/absolute.png", texture), "");
  EXPECT_EQ(CCShot::GetTexturePersistentDataPath("../../etc/x"), "");
  EXPECT_FALSE(CCShot::SaveTextureToPersistentDataPath(texture, "../outside"));
  // A write that cannot happen (a folder stands where the file goes) says so.
  Files::CreateDirectory(folders.temporaryCache / "taken.png");
  EXPECT_EQ(CCShot::SaveTexture("taken.png", texture), "");
  Log::SetConsoleEnabled(true);

  // The persistent-data functions add ".png" themselves, while SaveTexture takes the complete file
  // name.
  EXPECT_EQ(CCShot::GetTexturePersistentDataPath("best"), (folders.persistentData / "best.png").string());
  EXPECT_TRUE(CCShot::SaveTextureToPersistentDataPath(texture, "best"));
  EXPECT_TRUE(Files::Exists(folders.persistentData / "best.png"));
  CCShot::DeleteTextureInPersistentDataPath("best");
  EXPECT_FALSE(Files::Exists(folders.persistentData / "best.png"));
  CCShot::DeleteTextureInPersistentDataPath("best");  // a missing file is fine
  EXPECT_THROW(CCShot::SaveTextureToPersistentDataPath(nullptr, "best"), std::invalid_argument);
}

TEST_F(CaptureTest, ACacheNameThatEndsInNoFileIsRefusedAndTheFolderStaysAFolder) {
  const auto cache = Engine().Folders().temporaryCache;
  // The folder must not exist yet. Only then could a name that resolves to the folder itself, such
  // as "." or "x/..", leave a plain file in its place and block later saves.
  ASSERT_FALSE(Files::Exists(cache)) << "the cache folder is made by its first write";
  Texture2D* texture = Filled(2, 2, kRed);
  for (const char* name : {"", ".", "x/..", "x/", "x/."}) {
    SCOPED_TRACE(std::string("name \"") + name + "\"");
    // Clearing the log ties the warning to the current name; otherwise the first refusal would
    // satisfy the later checks too.
    log_.Clear();
    EXPECT_EQ(CCShot::SaveTexture(name, texture), "");
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, "does not end in a file name"));
    EXPECT_FALSE(Files::Exists(cache) && !Files::DirectoryExists(cache)) << "no file stands where the folder goes";
  }
  const std::string later = CCShot::SaveTexture("later.png", texture);
  EXPECT_EQ(later, (cache / "later.png").string());
  EXPECT_TRUE(Files::Exists(later));
}

TEST_F(CaptureTest, APhotoIsSavedLoadedBackAndDeleted) {
  const auto folder = Engine().Folders().persistentData / "ZELMORA";
  auto* texture = New<Texture2D>(3, 2, TextureFormat::RGBA32);
  // Two different colours in opposite corners reveal a flipped or mirrored image after the round
  // trip, and their channel values reveal swapped channels.
  texture->SetPixel32(2, 1, Color32{1, 2, 3, 255});
  texture->SetPixel32(0, 0, Color32{250, 128, 7, 255});
  texture->Apply();
  ASSERT_TRUE(TextureAssetUtils::SavePhoto(texture, "look"));
  EXPECT_TRUE(Files::Exists(folder / "look.png"));
  EXPECT_EQ(TextureAssetUtils::GetTexturePath("look"), (folder / "look.png").string());

  std::vector<Texture2D*> loaded;
  auto* host = SceneObject::Create("host")->AddComponent<RoutineHost>();
  host->StartRoutine(TextureAssetUtils::LoadTextrue("look", [&](Texture2D* t) { loaded.push_back(t); }));
  host->StartRoutine(TextureAssetUtils::LoadTextrue("missing", [&](Texture2D* t) { loaded.push_back(t); }));
  Frames(4);
  // Both routines append to the same list, so a size of one also proves that a missing photo never
  // calls back, not even with null.
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0]->Width(), 3);
  EXPECT_EQ(loaded[0]->GetPixel32(2, 1), (Color32{1, 2, 3, 255}));
  EXPECT_EQ(loaded[0]->GetPixel32(0, 0), (Color32{250, 128, 7, 255}));

  // Saving and loading take the bare name and add the extension, but deleting takes the complete
  // file name.
  TextureAssetUtils::DeletePhoto("look");  // the name itself, without ".png": not this file
  EXPECT_TRUE(Files::Exists(folder / "look.png"));
  TextureAssetUtils::DeletePhoto("look.png");
  EXPECT_FALSE(Files::Exists(folder / "look.png"));
}

TEST_F(CaptureTest, PhotoNamesThatLeaveThePhotoFolderAreRefused) {
  const auto data = Engine().Folders().persistentData;
  Texture2D* texture = Filled(2, 2, kBlue);
  // This file lies one level above the photo folder, so "../keep" names something that exists. The
  // refusals below therefore cannot pass merely because the file is missing.
  ASSERT_TRUE(CCShot::SaveTextureToPersistentDataPath(texture, "keep"));
  Log::SetConsoleEnabled(false);
  EXPECT_FALSE(TextureAssetUtils::SavePhoto(texture, "../escaped"));
  EXPECT_FALSE(Files::Exists(data / "escaped.png"));
  EXPECT_EQ(TextureAssetUtils::GetTexturePath("../keep"), "");
  TextureAssetUtils::DeletePhoto("../keep.png");
  EXPECT_TRUE(Files::Exists(data / "keep.png"));

  int calls = 0;
  auto* host = SceneObject::Create("host")->AddComponent<RoutineHost>();
  host->StartRoutine(TextureAssetUtils::LoadTextrue("../keep", [&](Texture2D*) { ++calls; }));
  Frames(4);
  Log::SetConsoleEnabled(true);
  // The callback must not run at all. Had the name been followed, the existing file would have
  // loaded within these frames and raised the count.
  EXPECT_EQ(calls, 0);
  EXPECT_THROW(TextureAssetUtils::SavePhoto(nullptr, "x"), std::invalid_argument);
}

}  // namespace
