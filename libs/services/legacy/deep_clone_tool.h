// Three deep copies of an object, over its serialised fields (the Transfer
// list of a data asset or of a struct):
//
// - DeepCopyByReflection: values are copied; each referenced object is
//   copied in turn (data assets field by field, textures, sprites,
//   materials and clips by their cloners). An object met twice is copied
//   once, so shared parts stay shared and a cyclic graph ends. A reference
//   that cannot be copied (a scene object, a component, a destroyed object)
//   keeps the copy's default, silently. Plain values (numbers, text, structs)
//   come back as they are; an absent or uncopiable top-level object gives
//   nullptr.
// - DeepCopyByBinary / DeepCopyByXml: the fields are written as bytes or as
//   XML and read back into a new object of the same type. Referenced
//   objects are not copied: the copy refers to the same ones. A failure
//   (an absent object, a record that does not fit) throws to the caller.
#pragma once

#include "libs/services/legacy/field_record.h"

#include "platform/scene/data_asset.h"

#include <stdexcept>
#include <type_traits>

class DeepCloneTool {
 public:
  DeepCloneTool() = default;

  template <class T>
  static T DeepCopyByReflection(T obj) {
    if constexpr (std::is_pointer_v<T> &&
                  std::is_base_of_v<platform::Object, std::remove_cv_t<std::remove_pointer_t<T>>>) {
      using Target = std::remove_cv_t<std::remove_pointer_t<T>>;
      return dynamic_cast<Target*>(CopyObjectGraph(obj));
    } else {
      return obj;
    }
  }

  template <class T>
  static T DeepCopyByBinary(T obj) {
    return ThroughRecord(
        obj, [](const FieldRecord& record, const char*) { return FieldRecord::FromBytes(record.ToBytes()); });
  }

  template <class T>
  static T DeepCopyByXml(T obj) {
    return ThroughRecord(obj, [](const FieldRecord& record, const char* rootName) {
      return FieldRecord::FromXml(record.ToXml(rootName));
    });
  }

 private:
  static platform::Object* CopyObjectGraph(const platform::Object* obj);
  // A new data asset of the runtime type of `asset`, named alike.
  static platform::DataAsset* NewLike(const platform::DataAsset& asset);

  // Records the fields, passes the record through `encode` (to a form and
  // back) and replays it into a new object.
  template <class T, class Encode>
  static T ThroughRecord(T obj, Encode encode) {
    constexpr auto keepReference = [](platform::Object* recorded, platform::Object*) { return recorded; };
    if constexpr (std::is_pointer_v<T>) {
      using Target = std::remove_cv_t<std::remove_pointer_t<T>>;
      static_assert(std::is_base_of_v<platform::DataAsset, Target>, "only data assets and structs are copied so");
      if (!platform::IsAlive(obj)) throw std::invalid_argument("DeepCloneTool: there is no object to copy");
      auto* source = const_cast<Target*>(obj);
      const FieldRecord record = encode(FieldRecord::Of([source](platform::FieldTransfer& t) { source->Transfer(t); }),
                                        source->Type().simpleName.c_str());
      platform::DataAsset* copy = NewLike(*source);
      record.ReplayInto([copy](platform::FieldTransfer& t) { copy->Transfer(t); }, keepReference);
      return static_cast<T>(copy);
    } else {
      static_assert(platform::TransferableStruct<T>, "only data assets and structs are copied so");
      const FieldRecord record =
          encode(FieldRecord::Of([&obj](platform::FieldTransfer& t) { obj.Transfer(t); }), "Struct");
      T copy{};
      record.ReplayInto([&copy](platform::FieldTransfer& t) { copy.Transfer(t); }, keepReference);
      return copy;
    }
  }
};
