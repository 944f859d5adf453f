// Data assets: editor-authored configuration objects, loaded from the
// resource folder (a .asset.json file naming the class and its fields) or
// created in memory with every field at its default.
#pragma once

#include "platform/base/field_transfer.h"
#include "platform/base/object.h"
#include "platform/base/object_registry.h"
#include "platform/base/type_registry.h"

namespace platform {

class DataAsset : public Object {
  LIPSTICK_OBJECT(DataAsset, Object)

 public:
  virtual void Transfer(FieldTransfer&) {}

  // A new in-memory asset of the type with default fields; it belongs to the
  // running stage like every object made at run time.
  template <typename T>
  static T* CreateInstance() {
    return static_cast<T*>(CreateInstance(T::StaticType()));
  }
  static DataAsset* CreateInstance(const TypeInfo& type);

  // An independent copy with the same field values.
  DataAsset* Clone() const;
};

}  // namespace platform
