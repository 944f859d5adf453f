// Saved photos: PNG files in their own folder, "ZELMORA" under the persistent
// data folder, and their loading back through a "file://" texture request.
// Names from callers stay inside the photo folder (a name leading out of it
// is refused with a warning); writes are atomic.
#pragma once

#include "platform/render/texture.h"
#include "platform/scene/routine.h"

#include <functional>
#include <string>

class TextureAssetUtils {
 public:
  TextureAssetUtils() = delete;

  static inline std::string ZELMORA_PATH = "ZELMORA";

  // Writes the texture as "<fileName>.png" in the photo folder (made if
  // needed); false when the name is refused or the write fails. A missing
  // texture throws std::invalid_argument.
  static bool SavePhoto(const platform::Texture2D* texture, const std::string& fileName);
  // Deletes the file named `fileName` itself (no extension added) in the
  // photo folder, if it is there.
  static void DeletePhoto(const std::string& fileName);
  // A stepped routine: loads "<fileName>.png" of the photo folder and hands
  // the texture to `callback`; a missing or unreadable file calls nothing.
  // The texture belongs to the stage that runs the routine.
  static platform::Routine LoadTextrue(std::string fileName, std::function<void(platform::Texture2D*)> callback);
  // The full path of "<fileName>.png" in the photo folder; empty if refused.
  static std::string GetTexturePath(const std::string& fileName);

 private:
  // The photo folder joined with `path`; empty for an empty or refused path.
  static std::string GetSaveFoodDesignFullPath(const std::string& path);
};
