/*
 * Turns a resource path and a wanted type into a live object by trying the registered loaders on
 * files under the root folder, and remembers the result. A load hands the file to a loader, passes
 * what it makes to the object registry unless it is registered already, then names it, marks it to
 * survive stage loads and caches a reference to it. Data assets are read through a JSON field
 * reader whose reference resolver calls back into the same load, so loads nest. The stack of loads
 * in progress is what stops circular and overly deep references.
 */
#include "platform/scene/resources.h"

#include "platform/base/log.h"
#include "platform/base/object_registry.h"
#include "platform/scene/data_asset.h"
#include "platform/scene/engine.h"
#include "platform/scene/json_fields.h"
#include "platform/scene/scene.h"
#include "platform/scene/stage_file.h"
#include "platform/storage/storage.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace platform {

LIPSTICK_REGISTER(TextAsset, "TextAsset");

namespace {

std::shared_ptr<Object> LoadText(const std::filesystem::path& file, std::string_view) {
  auto text = Files::ReadText(file);
  if (!text) return nullptr;
  return std::make_shared<TextAsset>(std::move(*text));
}

// The class is known only once the file's "type" field is read, so the object is made inside the
// transfer. When the type is refused nothing has been made yet, and the result is nullptr.
std::shared_ptr<Object> LoadDataAsset(const std::filesystem::path& file, std::string_view path) {
  std::shared_ptr<Object> made;
  ReadAssetFile(file, [&](FieldTransfer& t) {
    std::string type;
    t.Field("type", type);
    const TypeInfo* info = Engine::Current().Types().Find(type);
    if (info == nullptr || !info->IsA(DataAsset::StaticType()) || !info->factory)
      throw FieldError("/type", "\"type\" must name a data asset class");
    made = info->factory();
    made->SetName(std::filesystem::path(path).filename().string());
    static_cast<DataAsset*>(made.get())->Transfer(t);
  });
  return made;
}

// Object templates are registered objects already (they own their
// components); the loader hands back the root.
std::shared_ptr<Object> LoadTemplate(const std::filesystem::path& file, std::string_view) {
  auto text = Files::ReadText(file, StageLoader::kMaxFileBytes);
  if (!text) return nullptr;
  std::vector<SceneObject*> roots;
  std::string error;
  if (!StageLoader::Parse(*text, file.string(), roots, error)) {
    Log::Error("{}", error);
    return nullptr;
  }
  if (roots.size() != 1) {
    Log::Error("{}: an object template holds exactly one top-level object, not {}", file.string(), roots.size());
    // Parsing has already made these objects, so refusing the file means destroying each root
    // here.
    for (SceneObject* root : roots) ObjectRegistry::Instance().DestroyImmediate(root);
    return nullptr;
  }
  return roots.front()->shared_from_this();
}

}  // namespace

// Returns false after logging the problem. Nothing is rolled back: what `transfer` stored before a
// failure stays stored.
bool ReadAssetFile(const std::filesystem::path& file, const std::function<void(FieldTransfer&)>& transfer) {
  const auto text = Files::ReadText(file, StageLoader::kMaxFileBytes);
  if (!text) {
    Log::Error("{}: cannot read the asset file", file.string());
    return false;
  }
  const std::string name = file.string();
  try {
    const auto document = nlohmann::json::parse(*text);
    JsonFieldReader reader(
        document, "",
        [&name](const nlohmann::json& value, const TypeInfo& expected, const std::string& where) {
          const auto path = value.find("resource");
          // A malformed reference throws and ends the whole read, while a well-formed one whose
          // asset cannot be loaded is only logged and yields nullptr, so the remaining fields are
          // still read.
          if (path == value.end() || !path->is_string()) throw FieldError(where, "expected {\"resource\": path}");
          Object* asset = Resources::Current().Load(path->get<std::string>(), expected);
          if (asset == nullptr)
            Log::Error("{}: at {}: no {} at the resource path '{}'", name, where, expected.simpleName,
                       path->get<std::string>());
          return asset;
        },
        name);
    transfer(reader);
    return true;
  } catch (const nlohmann::json::parse_error& e) {
    // The parser counts bytes from 1 and TextPosition takes an offset, so byte 5 becomes offset 4;
    // 0 stays 0 rather than wrapping round.
    Log::Error("{}: malformed JSON at {}: {}", file.string(), TextPosition(*text, e.byte == 0 ? 0 : e.byte - 1),
               e.what());
  } catch (const FieldError& e) {
    Log::Error("{}", e.In(file.string()));
  } catch (const std::exception& e) {
    Log::Error("{}: {}", file.string(), e.what());
  }
  return false;
}

// Loaders are tried in the order added, and these come before those a module adds. Extensions are
// appended to the path: "a" as text can match a.json, as a data asset a.asset.json.
Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {
  AddLoader({&TextAsset::StaticType(), {".txt", ".csv", ".json", ".xml", ".bytes"}, LoadText});
  AddLoader({&DataAsset::StaticType(), {".asset.json"}, LoadDataAsset});
  AddLoader({&SceneObject::StaticType(), {".template.json"}, LoadTemplate});
}
Resources::~Resources() = default;

Resources& Resources::Current() { return Engine::Current().GetResources(); }

void Resources::AddLoader(ResourceLoader loader) { loaders_.push_back(std::move(loader)); }

Object* Resources::Load(std::string_view path, const TypeInfo& type) {
  // The type is part of the key, so one path asked for as two types has two entries.
  const auto key = std::make_pair(std::string(path), &type);
  if (auto it = cache_.find(key); it != cache_.end()) {
    if (Object* cached = it->second.GetObject()) return cached;
    // The object was destroyed since it was cached; drop the entry and load it afresh. Failed
    // loads are not cached, so they are tried again on the next call.
    cache_.erase(it);
  }
  // Each reference loads its target inside the load of the one naming it.
  if (loading_.size() >= kMaxReferenceDepth) {
    Log::Error(
        "Resources->Load: '{}' is reached through more than {} references from '{}'; the reference is left "
        "empty",
        path, kMaxReferenceDepth, loading_.front().path);
    return nullptr;
  }
  for (const ResourceLoader& loader : loaders_) {
    // A loader fits when what it makes can be the requested type.
    if (!loader.type->IsA(type) && !type.IsA(*loader.type)) continue;
    for (const std::string& extension : loader.extensions) {
      auto file = SafeJoin(root_, std::string(path) + extension);
      if (!file || !Files::Exists(*file)) continue;
      // The same loader reading the same file again inside its own read is
      // a reference that came back (another loader of the file, such as a
      // sprite's of its texture, is not).
      const auto again = std::find_if(loading_.begin(), loading_.end(), [&](const InProgress& outer) {
        return outer.loader == &loader && outer.file == *file;
      });
      if (again != loading_.end()) {
        std::string chain;
        // The chain starts at the repeated load, not the outermost one: if x names a, a names b
        // and b names a, the message reads 'a' -> 'b' -> 'a'.
        for (auto it = again; it != loading_.end(); ++it) chain += "'" + it->path + "' -> ";
        Log::Error(
            "Resources->Load: the references {}'{}' come back to a resource being loaded; the reference is "
            "left empty",
            chain, path);
        return nullptr;
      }
      // Pushed before the loader runs, because the loader may re-enter Load. The guard below pops
      // the entry on every way out, including the continue and an exception, so nested loads leave
      // the stack as they found it.
      loading_.push_back({std::string(path), *file, &loader});
      struct EndLoad {
        std::vector<InProgress>& loading;
        ~EndLoad() { loading.pop_back(); }
      } endLoad{loading_};
      // What a loader makes (a template's inline clips too) belongs to no stage.
      ObjectRegistry::SerialScope noStage(ObjectRegistry::kNoStage);
      auto made = loader.load(*file, path);
      // A loader that fails on an existing file ends the search; later extensions and loaders are
      // not tried.
      if (!made) return nullptr;
      Object* object = made.get();
      // A nonzero id means the registry holds the object already, as with a template's root, so it
      // is not adopted again. Such an object also keeps its own name if it has one.
      const bool registered = object->Id() != 0;
      if (!registered) ObjectRegistry::Instance().Adopt(std::move(made));
      if (!object->Type().IsA(type)) {
        ObjectRegistry::Instance().DestroyImmediate(object);
        continue;
      }
      if (object->Name().empty() || !registered) object->SetName(std::filesystem::path(path).filename().string());
      object->SetSurvivesStageLoads(true);
      cache_[key] = RefBase(object);
      return object;
    }
  }
  return nullptr;
}

std::vector<Object*> Resources::LoadAll(std::string_view folder, const TypeInfo& type) {
  std::vector<Object*> out;
  auto dir = SafeJoin(root_, folder);
  if (!dir) return out;
  std::vector<std::string> names;
  for (const auto& file : Files::ListFiles(*dir)) {
    std::string name = file.filename().string();
    // Cut at the first dot, so a.txt and a.asset.json both give "a", which is loaded once; Load
    // then picks the file that fits the type.
    name = name.substr(0, name.find('.'));
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  for (const auto& name : names)
    if (Object* object = Load(std::string(folder) + "/" + name, type)) out.push_back(object);
  return out;
}

void Resources::UnloadAll() {
  for (auto& [key, ref] : cache_)
    if (Object* object = ref.GetObject()) ObjectRegistry::Instance().Destroy(object);
  cache_.clear();
}

}  // namespace platform
