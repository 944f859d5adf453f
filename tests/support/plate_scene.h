// The small scene that tests of painting tools share: a 2 x 2 plate on the
// XZ plane facing up (uv (0, 0) at (-1, -1)) that rays hit, and a main
// camera 5 units above it looking straight down.
#pragma once

#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/scene/scene.h"

namespace testing_support {

inline platform::SceneObject* MakePlate(const char* name = "plate") {
  platform::SceneObject* plate = platform::SceneObject::Create(name);
  plate->AddComponent<platform::MeshFilter>()->mesh = platform::Mesh::Plane(2, 2, 4);
  plate->AddComponent<platform::MeshCollider>();
  return plate;
}

inline platform::Camera* MakeCameraLookingDown() {
  platform::SceneObject* camera = platform::SceneObject::Create("Main Camera");
  camera->GetTransform()->SetPosition({0, 5, 0});
  camera->GetTransform()->SetEulerAngles({90, 0, 0});
  return camera->AddComponent<platform::Camera>();
}

}  // namespace testing_support
