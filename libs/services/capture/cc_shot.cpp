/*
 * Renders cameras off screen and turns the result into textures and PNG files. The public capture
 * methods only choose the cameras, target size, rectangle and format; Capture does the drawing,
 * reading and restoring for all of them. The file methods turn a caller's name into a path through
 * SafeJoin and write or delete nothing when it yields none. Captured and scaled textures are new
 * objects that nothing here destroys afterwards.
 */
#include "libs/services/capture/cc_shot.h"

#include "platform/base/log.h"
#include "platform/render/camera.h"
#include "platform/render/png.h"
#include "platform/render/render_target.h"
#include "platform/render/screen.h"
#include "platform/scene/engine.h"
#include "platform/storage/storage.h"

#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>

using platform::Camera;
using platform::RectInt;
using platform::RenderTarget;
using platform::Texture2D;
using platform::TextureFormat;

namespace {

// Throws when neither camera exists, so CaptureOne never hands Capture a null camera.
Camera* CameraOrMain(Camera* camera) {
  if (platform::IsAlive(camera)) return camera;
  if (Camera* main = Camera::Main()) return main;
  throw std::invalid_argument("CCShot: no camera was given and there is no main camera");
}

// The casts cut fractions off toward zero: x 10.9 and width 99.9 become 10 and 99.
RectInt Truncated(platform::Rect rect) {
  return {static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.width),
          static_cast<int>(rect.height)};
}

// Every present camera draws, in order, into one new target of the given
// size; `rect` of it is read into a new texture of the rectangle's size.
// The cameras' targets and the active target are put back afterwards.
Texture2D* Capture(std::span<Camera* const> cameras, int width, int height, int antiAliasing, RectInt rect,
                   TextureFormat format) {
  auto* target = platform::New<RenderTarget>(width, height, 24, antiAliasing);
  RenderTarget* previousActive = RenderTarget::Active();
  // Gets one entry per list position, null cameras included, so that index i in the restoring loop
  // means the same camera as here.
  std::vector<platform::Ref<RenderTarget>> previousTargets;
  for (Camera* camera : cameras) {
    previousTargets.emplace_back(camera != nullptr ? camera->TargetTexture() : nullptr);
    if (camera == nullptr) continue;
    camera->SetTargetTexture(target);
    camera->Render();
  }
  // ReadPixels is given no source and reads the active target, so the new target has to be active
  // before the read.
  RenderTarget::SetActive(target);
  auto* texture = platform::New<Texture2D>(rect.width, rect.height, format, false);
  RenderTarget::ReadPixels(*texture, rect, 0, 0);
  texture->Apply();
  // The old targets go back before Release and Destroy, because a camera must not keep pointing at
  // a destroyed target.
  for (size_t i = 0; i < cameras.size(); ++i)
    if (cameras[i] != nullptr) cameras[i]->SetTargetTexture(previousTargets[i].Get());
  RenderTarget::SetActive(previousActive);
  target->Release();
  platform::Object::Destroy(target);
  return texture;
}

// Wraps the camera in a list of one so that single captures share Capture. The fallback to the
// main camera is settled before a target is made, so a throw leaves nothing to undo.
Texture2D* CaptureOne(Camera* camera, int width, int height, int antiAliasing, RectInt rect, TextureFormat format) {
  Camera* const cameras[] = {CameraOrMain(camera)};
  return Capture(cameras, width, height, antiAliasing, rect, format);
}

const platform::StorageFolders& Folders() { return platform::Engine::Current().Folders(); }

// The extension is added before the check, so the name that SafeJoin judges is the very one used
// on disk.
std::optional<std::filesystem::path> PersistentFile(const std::string& name) {
  return platform::SafeJoin(Folders().persistentData, name + ".png");
}

// For callers that treat a missing texture as an error; SaveTexture returns an empty string
// instead.
void RequireTexture(const Texture2D* texture) {
  if (!platform::IsAlive(texture)) throw std::invalid_argument("CCShot: there is no texture to write");
}

}  // namespace

Texture2D* CCShot::GetScreenShot(float ratio) {
  // On a 1920 by 1080 screen a ratio of 0.5 gives a 960 by 540 target, and the rectangle covers
  // all of it.
  const auto width = static_cast<int>(static_cast<float>(platform::Screen::Width()) * ratio);
  const auto height = static_cast<int>(static_cast<float>(platform::Screen::Height()) * ratio);
  return CaptureOne(nullptr, width, height, 1, {0, 0, width, height}, TextureFormat::RGB24);
}

Texture2D* CCShot::GetScreenShotWithWidth(int _ShotWidth, Camera* pCamera, TextureFormat pTextureFormat) {
  const int width = platform::Screen::Width();
  const int height = platform::Screen::Height();
  // On a screen 2048 wide and 1536 high, a _ShotWidth of 400 becomes 1536 / 768 * 400 = 800
  // pixels, and the strip starts at (2048 - 800) * 0.5 = 624.
  const float stripWidth = static_cast<float>(height) / 768.0f * static_cast<float>(_ShotWidth);
  const float left = (static_cast<float>(width) - stripWidth) * 0.5f;
  return CaptureOne(pCamera, width, height, 1, {static_cast<int>(left), 0, static_cast<int>(stripWidth), height},
                    pTextureFormat);
}

Texture2D* CCShot::GetScreenShotWithRect(platform::Rect pRect, Camera* pCamera, TextureFormat pTextureFormat) {
  const RectInt rect = Truncated(pRect);
  return CaptureOne(pCamera, rect.width, rect.height, 1, rect, pTextureFormat);
}

Texture2D* CCShot::GetScreenShotWithRectaa(platform::Rect pRect, Camera* pCamera) {
  // The target has the size of the screen, so the rectangle's position selects a part of the view,
  // unlike in GetScreenShotWithRect, where the rectangle's size is also the target's size.
  return CaptureOne(pCamera, platform::Screen::Width(), platform::Screen::Height(), 4, Truncated(pRect),
                    TextureFormat::RGB24);
}

Texture2D* CCShot::CaptureCameras(platform::Rect rect, const std::vector<Camera*>& cameras) {
  if (cameras.empty()) throw std::invalid_argument("CCShot: CaptureCameras was given no cameras");
  std::vector<Camera*> present;
  // Capture tests only for null, so a camera that is no longer alive is turned into null here
  // before anything is called on it.
  for (Camera* camera : cameras) present.push_back(platform::IsAlive(camera) ? camera : nullptr);
  return Capture(present, platform::Screen::Width(), platform::Screen::Height(), 1, Truncated(rect),
                 TextureFormat::RGBA32);
}

Texture2D* CCShot::ScaleTexture(const Texture2D* source, int targetWidth, int targetHeight) {
  if (!platform::IsAlive(source)) throw std::invalid_argument("CCShot: there is no texture to scale");
  auto* result = platform::New<Texture2D>(targetWidth, targetHeight, source->Format(), false);
  // Pixel x samples the source at x / targetWidth, so the coordinates start at 0 and stay below 1:
  // for a width of 4 they are 0, 0.25, 0.5 and 0.75.
  for (int y = 0; y < result->Height(); ++y)
    for (int x = 0; x < result->Width(); ++x)
      result->SetPixel(x, y,
                       source->GetPixelBilinear(static_cast<float>(x) / static_cast<float>(targetWidth),
                                                static_cast<float>(y) / static_cast<float>(targetHeight)));
  result->Apply();
  return result;
}

std::string CCShot::SaveTexture(const std::string& fileName, const Texture2D* texture) {
  if (!platform::IsAlive(texture)) return {};
  // "", "." or "x/.." name the cache folder itself: writing there would put a
  // file where the folder belongs and break every later cache write.
  const std::filesystem::path last = std::filesystem::path(fileName).filename();
  // filename() is empty both for an empty name and for one ending in a slash, and returns the dots
  // themselves for "x/..".
  if (last.empty() || last == "." || last == "..") {
    platform::Log::Warning("CCShot->SaveTexture: the name [{}] does not end in a file name; nothing is written",
                           fileName);
    return {};
  }
  const auto file = platform::SafeJoin(Folders().temporaryCache, fileName);
  // The refused path is tested first, so the optional is only dereferenced when it holds a path.
  if (!file || !platform::SavePNG(*texture, *file)) return {};
  return file->string();
}

bool CCShot::SaveTextureToPersistentDataPath(const Texture2D* pTargetTexture, const std::string& pTextureName) {
  RequireTexture(pTargetTexture);
  const auto file = PersistentFile(pTextureName);
  return file && platform::SavePNG(*pTargetTexture, *file);
}

std::string CCShot::GetTexturePersistentDataPath(const std::string& pTextureName) {
  const auto file = PersistentFile(pTextureName);
  return file ? file->string() : std::string();
}

// A refused name or an absent file deletes nothing and reports nothing to the caller, so no check
// is needed before the call.
void CCShot::DeleteTextureInPersistentDataPath(const std::string& pTextureName) {
  if (const auto file = PersistentFile(pTextureName); file && platform::Files::Exists(*file))
    platform::Files::Delete(*file);
}
