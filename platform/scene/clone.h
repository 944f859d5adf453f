// Cloning: a scene object with its components and children (references that
// point inside the original point into the clone; others stay as they are),
// a component's scene object, or an asset.
#pragma once

#include "platform/scene/scene.h"

#include <functional>

namespace platform {

// The clone enters the stage under `parent` (nullptr: the top level) and
// wakes there if active. With worldPositionStays it keeps the original's
// world placement (a template's placement within its own hierarchy, since it
// stands outside the stage); otherwise its local values are taken under the
// parent.
SceneObject* Instantiate(const SceneObject* original, Transform* parent = nullptr, bool worldPositionStays = false);

// Clones the component's scene object and returns the clone's counterpart.
template <typename T>
T* Instantiate(const T* component, Transform* parent = nullptr, bool worldPositionStays = false) {
  if (component == nullptr) return nullptr;
  const SceneObject* owner = component->GetSceneObject();
  SceneObject* copy = Instantiate(owner, parent, worldPositionStays);
  if (copy == nullptr) return nullptr;
  // Same position in the component list.
  const auto& originals = owner->Components();
  for (size_t i = 0; i < originals.size() && i < copy->Components().size(); ++i)
    if (originals[i] == component) return dynamic_cast<T*>(copy->Components()[i]);
  return copy->GetComponent<T>();
}

// An independent copy of an asset (data assets and the asset kinds that
// registered a cloner: textures, sprites, materials, audio clips); logs an
// error and returns nullptr otherwise. The copy keeps the original's name
// and belongs to the running stage like every object made at run time.
Object* InstantiateAsset(const Object* original);
template <typename T>
T* InstantiateAsset(const T* original) {
  return dynamic_cast<T*>(InstantiateAsset(static_cast<const Object*>(original)));
}

// Whether InstantiateAsset can copy the object: a data asset, or an asset
// whose module registered a cloner (TypeRegistry::AddAssetCloner).
bool CanInstantiateAsset(const Object& original);

}  // namespace platform
