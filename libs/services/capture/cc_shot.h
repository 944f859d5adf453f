// Captures of what cameras draw into new textures, texture scaling, and PNG
// files in the temporary cache folder or the persistent data folder.
//
// Every capture renders into an off-screen target (24-bit depth unless
// said) and reads a rectangle of it (pixels, origin bottom left) into a new
// texture without mipmaps. The camera's target and the active render target
// are put back as they were before the capture returns, and the off-screen
// target is released and destroyed. A missing camera with no main camera,
// or an empty camera list, throws std::invalid_argument.
//
// File names come from callers and stay inside their folder: a name that
// would lead out of it (an absolute path, "..") is refused with a warning.
// Writes are atomic, so a failed write leaves any old file as it was.
#pragma once

#include "platform/base/math.h"
#include "platform/render/texture.h"

#include <string>
#include <vector>

namespace platform {
class Camera;
}

class CCShot {
 public:
  CCShot() = delete;

  // The main camera's view at `ratio` of the screen size (truncated), RGB.
  static platform::Texture2D* GetScreenShot(float ratio);
  // A full-height strip centred on the screen, `_ShotWidth` wide for a
  // screen 768 pixels high (scaled to the real height).
  static platform::Texture2D* GetScreenShotWithWidth(int _ShotWidth, platform::Camera* pCamera,
                                                     platform::TextureFormat pTextureFormat);
  // `pRect` read from a render of `pRect`'s size (so it should sit at 0, 0).
  static platform::Texture2D* GetScreenShotWithRect(platform::Rect pRect, platform::Camera* pCamera,
                                                    platform::TextureFormat pTextureFormat);
  // `pRect` of a full-screen render with 4x anti-aliasing, RGB.
  static platform::Texture2D* GetScreenShotWithRectaa(platform::Rect pRect, platform::Camera* pCamera);
  // `rect` of one full-screen render that every present camera draws into,
  // in order (later ones over earlier ones), RGBA.
  static platform::Texture2D* CaptureCameras(platform::Rect rect, const std::vector<platform::Camera*>& cameras);

  // A new texture of the target size in the source's format, sampled bilinearly.
  static platform::Texture2D* ScaleTexture(const platform::Texture2D* source, int targetWidth, int targetHeight);

  // Writes the texture as PNG to the temporary cache folder under
  // `fileName`; the path written, or empty (and nothing written) for a
  // missing texture, a name that does not end in a file ("", ".", "x/..",
  // "x/"; with a warning), a refused name or a failed write.
  static std::string SaveTexture(const std::string& fileName, const platform::Texture2D* texture);
  // Writes <persistent data>/<name>.png; false when refused or failed.
  static bool SaveTextureToPersistentDataPath(const platform::Texture2D* pTargetTexture,
                                              const std::string& pTextureName);
  // <persistent data>/<name>.png, or empty for a refused name.
  static std::string GetTexturePersistentDataPath(const std::string& pTextureName);
  static void DeleteTextureInPersistentDataPath(const std::string& pTextureName);
};
