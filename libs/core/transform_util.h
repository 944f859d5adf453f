// TransformUtil: everyday changes to a transform — one coordinate of its
// world or local position, its local placement, its parent under a placement
// rule, its children and the layers of its hierarchy. TransformExtensions
// offers the same operations on a transform passed by reference.
//
// Every operation needs a transform that is there: a missing one (empty or
// destroyed) is logged and nothing changes.
#pragma once

#include "platform/scene/transform.h"

#include <cstdint>

namespace Brenn::Core {

class TransformUtil {
 public:
  // How an object keeps its place when it gets a parent.
  enum class StayOption : std::int32_t {
    // Keeps its local values, now taken under the new parent.
    Local = 0,
    // Keeps its world position, rotation and scale.
    World = 1,
    // As Local, then the local placement is reset. Every value other than 0
    // and 1 acts as Reset.
    Reset = 2,
  };

  static void SetPosX(platform::Transform* trans, float x);
  static void SetPosY(platform::Transform* trans, float y);
  static void SetPosZ(platform::Transform* trans, float z);
  static void SetLocalPosX(platform::Transform* trans, float x);
  static void SetLocalPosY(platform::Transform* trans, float y);
  static void SetLocalPosZ(platform::Transform* trans, float z);
  static void AddPosX(platform::Transform* trans, float x);
  static void AddPosY(platform::Transform* trans, float y);
  static void AddPosZ(platform::Transform* trans, float z);
  static void AddLocalPosX(platform::Transform* trans, float x);
  static void AddLocalPosY(platform::Transform* trans, float y);
  static void AddLocalPosZ(platform::Transform* trans, float z);

  // Local position (0, 0, 0), rotation identity, scale (1, 1, 1), in that order.
  static void Reset(platform::Transform* trans);
  // Makes `parent` (nullptr: the top level of the stage) the parent.
  static void SetParent(platform::Transform* trans, platform::Transform* parent,
                        StayOption stayOption = StayOption::Local);
  // Destroys the scene object of every direct child, deferred: until the end
  // of the frame the children are still there and still counted.
  static void RemoveAllChildren(platform::Transform* trans);
  // Every descendant, depth first, each before its own children; not `trans`.
  static void SetChildLayer(platform::Transform* trans, int layer);
  // The transform's own scene object, then every descendant.
  static void SetSelfAndChildLayer(platform::Transform* trans, int layer);

 private:
  static void MovePosition(platform::Transform* trans, const char* operation, int axis, float value, bool add,
                           bool local);
};

// The operations of TransformUtil on a transform that is there.
class TransformExtensions {
 public:
  using StayOption = TransformUtil::StayOption;

  static void SetPosX(platform::Transform& trans, float x) { TransformUtil::SetPosX(&trans, x); }
  static void SetPosY(platform::Transform& trans, float y) { TransformUtil::SetPosY(&trans, y); }
  static void SetPosZ(platform::Transform& trans, float z) { TransformUtil::SetPosZ(&trans, z); }
  static void SetLocalPosX(platform::Transform& trans, float x) { TransformUtil::SetLocalPosX(&trans, x); }
  static void SetLocalPosY(platform::Transform& trans, float y) { TransformUtil::SetLocalPosY(&trans, y); }
  static void SetLocalPosZ(platform::Transform& trans, float z) { TransformUtil::SetLocalPosZ(&trans, z); }
  static void AddPosX(platform::Transform& trans, float x) { TransformUtil::AddPosX(&trans, x); }
  static void AddPosY(platform::Transform& trans, float y) { TransformUtil::AddPosY(&trans, y); }
  static void AddPosZ(platform::Transform& trans, float z) { TransformUtil::AddPosZ(&trans, z); }
  static void AddLocalPosX(platform::Transform& trans, float x) { TransformUtil::AddLocalPosX(&trans, x); }
  static void AddLocalPosY(platform::Transform& trans, float y) { TransformUtil::AddLocalPosY(&trans, y); }
  static void AddLocalPosZ(platform::Transform& trans, float z) { TransformUtil::AddLocalPosZ(&trans, z); }
  static void Reset(platform::Transform& trans) { TransformUtil::Reset(&trans); }
  static void SetParent(platform::Transform& trans, platform::Transform* parent,
                        StayOption stayOption = StayOption::Local) {
    TransformUtil::SetParent(&trans, parent, stayOption);
  }
  static void RemoveAllChildren(platform::Transform& trans) { TransformUtil::RemoveAllChildren(&trans); }
  static void SetChildLayer(platform::Transform& trans, int layer) { TransformUtil::SetChildLayer(&trans, layer); }
  static void SetSelfAndChildLayer(platform::Transform& trans, int layer) {
    TransformUtil::SetSelfAndChildLayer(&trans, layer);
  }
};

}  // namespace Brenn::Core
