/*
 * Turns photo names into paths inside one folder and saves, deletes or loads the PNG files there.
 * Every such path goes through GetSaveFoodDesignFullPath, whose empty result means no usable path;
 * the methods test for it before they touch a file.
 */
#include "libs/services/capture/texture_asset_utils.h"

#include "platform/render/png.h"
#include "platform/render/texture_request.h"
#include "platform/scene/engine.h"
#include "platform/storage/storage.h"

#include <stdexcept>

namespace {
// Built anew on each call, because ZELMORA_PATH is a public variable that can change at run time.
std::filesystem::path PhotoFolder() {
  return platform::Engine::Current().Folders().persistentData / TextureAssetUtils::ZELMORA_PATH;
}
std::string PngName(const std::string& fileName) { return fileName + ".png"; }
}  // namespace

std::string TextureAssetUtils::GetSaveFoodDesignFullPath(const std::string& path) {
  // Joining an empty path would name the photo folder itself.
  if (path.empty()) return {};
  const auto file = platform::SafeJoin(PhotoFolder(), path);
  return file ? file->string() : std::string();
}

std::string TextureAssetUtils::GetTexturePath(const std::string& fileName) {
  return GetSaveFoodDesignFullPath(PngName(fileName));
}

bool TextureAssetUtils::SavePhoto(const platform::Texture2D* texture, const std::string& fileName) {
  if (!platform::IsAlive(texture)) throw std::invalid_argument("TextureAssetUtils: there is no texture to save");
  const std::string file = GetTexturePath(fileName);
  // The name is judged before the folder is made, so a refused name creates no folder.
  if (file.empty() || !platform::Files::CreateDirectory(PhotoFolder())) return false;
  return platform::SavePNG(*texture, file);
}

void TextureAssetUtils::DeletePhoto(const std::string& fileName) {
  const std::string file = GetSaveFoodDesignFullPath(fileName);
  if (!file.empty() && platform::Files::Exists(file)) platform::Files::Delete(file);
}

// Name and callback are taken by value because the routine lives on across its yields, when a
// caller's own objects may be gone.
platform::Routine TextureAssetUtils::LoadTextrue(std::string fileName,
                                                 std::function<void(platform::Texture2D*)> callback) {
  const std::string file = GetTexturePath(fileName);
  if (file.empty()) co_return;
  auto request = platform::TextureRequest::Get("file://" + file);
  co_yield request;
  co_yield platform::EndOfFrame();
  if (request->Error().empty()) {
    if (platform::Texture2D* texture = request->GetTexture(); texture != nullptr && callback) callback(texture);
  }
  // The request is kept for one more frame after the callback, then disposed whether or not the
  // load succeeded.
  co_yield platform::EndOfFrame();
  request->Dispose();
}
