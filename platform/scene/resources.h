// The resource folder: the read-only built-in assets, addressed by a path
// without extension ("debug/debug_settings", "singleton/AudioPlayer").
// Loads are typed and cached; loaded assets survive stage loads.
//
// Built in: TextAsset (.txt .csv .json .xml .bytes), DataAsset
// (.asset.json), object templates (.template.json, the stage file format).
// Modules add loaders (textures, clips) with AddLoader.
#pragma once

#include "platform/base/object.h"
#include "platform/base/type_registry.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class TextAsset final : public Object {
  LIPSTICK_OBJECT(TextAsset, Object)

 public:
  TextAsset() = default;
  explicit TextAsset(std::string text) : text_(std::move(text)) {}
  const std::string& Text() const { return text_; }
  size_t MemorySize() const override { return Object::MemorySize() + text_.capacity(); }

 private:
  std::string text_;
};

struct ResourceLoader {
  // The type the loader produces (it may produce a subtype, e.g. a data asset
  // of the class the file names).
  const TypeInfo* type = nullptr;
  // Tried in order, e.g. ".png".
  std::vector<std::string> extensions;
  // Makes the object from the file; nullptr (after logging) when it cannot.
  std::function<std::shared_ptr<Object>(const std::filesystem::path& file, std::string_view resourcePath)> load;
};

class FieldTransfer;

// Reads a JSON asset file through a field transfer; {"resource": path}
// references load from the resource folder. Logs the file and the place and
// returns false when it cannot.
bool ReadAssetFile(const std::filesystem::path& file, const std::function<void(FieldTransfer&)>& transfer);

// A new T with its fields read from a JSON asset file; nullptr (after
// logging) when the file cannot be read.
template <class T>
std::shared_ptr<T> ReadAssetObject(const std::filesystem::path& file) {
  auto object = std::make_shared<T>();
  if (!ReadAssetFile(file, [&](FieldTransfer& t) { object->Transfer(t); })) return nullptr;
  return object;
}

class Resources {
 public:
  explicit Resources(std::filesystem::path root);
  ~Resources();

  static Resources& Current();
  // Tried in the order added, after the built-in ones; modules add theirs
  // in their init.
  void AddLoader(ResourceLoader loader);

  // Resources that reference resources load inside one another; a chain
  // longer than this is refused like a cycle.
  static constexpr size_t kMaxReferenceDepth = 32;

  // The asset at the path as the type, or nullptr when there is none. A
  // reference that leads back to a resource still being loaded (an asset
  // naming itself, two templates naming each other) is a cycle: it is
  // logged with the chain and gives nullptr, and the outer load goes on.
  Object* Load(std::string_view path, const TypeInfo& type);
  template <typename T>
  T* Load(std::string_view path) {
    return dynamic_cast<T*>(Load(path, T::StaticType()));
  }
  // Every asset of the type directly in the folder, by file name order.
  std::vector<Object*> LoadAll(std::string_view folder, const TypeInfo& type);

  const std::filesystem::path& Root() const { return root_; }
  // Drops the cache; the assets are destroyed.
  void UnloadAll();

 private:
  std::filesystem::path root_;
  std::vector<ResourceLoader> loaders_;
  std::map<std::pair<std::string, const TypeInfo*>, RefBase> cache_;
  // The loads in progress, outermost first.
  struct InProgress {
    std::string path;
    std::filesystem::path file;
    const ResourceLoader* loader;
  };
  std::vector<InProgress> loading_;
};

}  // namespace platform
