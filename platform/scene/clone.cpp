/*
 * Copies scene objects and assets. Instantiate makes two passes with one Cloner: CopyTree builds
 * the hierarchy and maps original ids to copies, then CopyFields transfers component fields, using
 * that map to redirect references. Only after both does the copy enter the stage. InstantiateAsset
 * instead hands the work to the asset's own Clone or to a cloner registered for its type.
 */
#include "platform/scene/clone.h"

#include "platform/base/log.h"
#include "platform/scene/data_asset.h"
#include "platform/scene/engine.h"
#include "platform/scene/json_fields.h"
#include "platform/scene/stage_file.h"

#include <unordered_map>

namespace platform {

namespace {

class Cloner {
 public:
  SceneObject* CopyTree(const SceneObject* original, SceneObject* parent) {
    auto* copy = New<SceneObject>();
    copy->SetName(original->Name());
    copy->SetLayer(original->Layer());
    copy->SetActive(original->ActiveSelf());
    const Transform* from = original->GetTransform();
    Transform* to = copy->GetTransform();
    if (parent) to->SetParent(parent->GetTransform(), false);
    to->SetLocalPosition(from->LocalPosition());
    to->SetLocalRotation(from->LocalRotation());
    to->SetLocalScale(from->LocalScale());
    map_[original->Id()] = copy;
    map_[from->Id()] = to;
    for (Component* component : original->Components()) {
      // The transform came with the new object and was filled in above, so it is mapped but not
      // added again.
      if (component == from || component->IsDestroyed()) continue;
      Component* made = copy->AddComponent(component->Type());
      // A component that could not be made stays out of the map, so references to it resolve to
      // the original.
      if (made == nullptr) continue;
      map_[component->Id()] = made;
      pairs_.emplace_back(component, made);
    }
    for (const Transform* child : from->Children()) CopyTree(child->GetSceneObject(), copy);
    return copy;
  }

  // Run it after the whole tree is copied: a field naming a later sibling would otherwise find no
  // copy yet and keep the original.
  void CopyFields() {
    auto resolver = [this](const nlohmann::json& value, const TypeInfo&, const std::string&) -> Object* {
      const auto id = value.at("object").get<std::uint64_t>();
      auto it = map_.find(id);
      // Ids outside the tree are looked up in the registry, so the copy shares those objects with
      // the original.
      return it != map_.end() ? it->second : ObjectRegistry::Instance().Find(id);
    };
    for (auto& [from, to] : pairs_) {
      JsonFieldWriter writer;
      from->Transfer(writer);
      JsonFieldReader reader(writer.Result(), "", resolver);
      to->Transfer(reader);
    }
  }

 private:
  std::unordered_map<std::uint64_t, Object*> map_;
  std::vector<std::pair<Component*, Component*>> pairs_;
};

}  // namespace

SceneObject* Instantiate(const SceneObject* original, Transform* parent, bool worldPositionStays) {
  if (!IsAlive(original)) {
    Log::Error("Instantiate: the original is missing or destroyed");
    return nullptr;
  }
  Cloner cloner;
  SceneObject* copy = cloner.CopyTree(original, nullptr);
  cloner.CopyFields();
  // A template's world placement is that of its own hierarchy, which it keeps
  // outside the stage, so templates and stage objects are placed alike.
  if (worldPositionStays) {
    // The copy has no parent yet, so world values can be set as local ones. Parenting comes last,
    // with true to keep that placement.
    Transform* t = copy->GetTransform();
    t->SetLocalPosition(original->GetTransform()->Position());
    t->SetLocalRotation(original->GetTransform()->Rotation());
    t->SetLocalScale(original->GetTransform()->LossyScale());
    StageLoader::EnterStage(copy, nullptr);
    if (parent) t->SetParent(parent, true);
    return copy;
  }
  StageLoader::EnterStage(copy, parent);
  return copy;
}

// Tests the same two routes as InstantiateAsset; change them together.
bool CanInstantiateAsset(const Object& original) {
  if (dynamic_cast<const DataAsset*>(&original)) return true;
  return Engine::Current().Types().FindAssetCloner(original.Type()) != nullptr;
}

Object* InstantiateAsset(const Object* original) {
  if (!IsAlive(original)) {
    Log::Error("Instantiate: the original is missing or destroyed");
    return nullptr;
  }
  if (auto* asset = dynamic_cast<const DataAsset*>(original)) return asset->Clone();
  if (const AssetCloner* cloner = Engine::Current().Types().FindAssetCloner(original->Type()))
    return (*cloner)(*original);
  Log::Error("Instantiate: objects of type {} cannot be cloned", original->Type().simpleName);
  return nullptr;
}

}  // namespace platform
