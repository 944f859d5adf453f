// Older helpers that change one coordinate of a transform's position, or
// move it by an offset, in world or local space; and the clearing of a
// transform's children. (Not the core library's TransformExtensions.)
#pragma once

#include "platform/base/math.h"

namespace platform {
class Transform;
}

class TransformExtensions {
 public:
  TransformExtensions() = delete;

  // World position with one coordinate replaced.
  static void Set_X(platform::Transform* trans, float x);
  static void Set_Y(platform::Transform* trans, float y);
  static void Set_Z(platform::Transform* trans, float z);
  static void SetLocal_X(platform::Transform* trans, float x);
  static void SetLocal_Y(platform::Transform* trans, float y);
  static void SetLocal_Z(platform::Transform* trans, float z);
  // World position moved.
  static void Add_X(platform::Transform* trans, float x);
  static void Add_Y(platform::Transform* trans, float y);
  static void Add_Z(platform::Transform* trans, float z);
  static void Add(platform::Transform* trans, platform::Vector3 add);
  static void AddLocal_X(platform::Transform* trans, float x);
  static void AddLocal_Y(platform::Transform* trans, float y);
  static void AddLocal_Z(platform::Transform* trans, float z);
  static void AddLocal(platform::Transform* trans, platform::Vector3 offset);
  // Destroys (deferred) the object of every direct child; they stay
  // children until the destruction runs. Nothing for a missing target.
  static void RemoveAllChildren(platform::Transform* target);
};
