/*
 * Copies a graph of objects by recording the serialised fields of a data asset and replaying them
 * into a new instance. References met during the replay lead back into the same copier, so the
 * graph is walked depth first. The map from originals to copies lives for one CopyObjectGraph
 * call, so two calls share no copies.
 */
#include "libs/services/legacy/deep_clone_tool.h"

#include "platform/scene/clone.h"
#include "platform/scene/scene.h"

#include <unordered_map>

using platform::DataAsset;
using platform::Object;

namespace {

// One copy of a graph: every original maps to its copy.
class GraphCopy {
 public:
  Object* Copy(const Object* original) {
    // Liveness is tested before the dynamic_casts below, which need an object that still exists.
    if (!platform::IsAlive(original)) return nullptr;
    if (auto found = copies_.find(original); found != copies_.end()) return found->second;
    if (dynamic_cast<const platform::SceneObject*>(original) || dynamic_cast<const platform::Component*>(original))
      return nullptr;
    if (const auto* asset = dynamic_cast<const DataAsset*>(original)) return CopyAsset(*asset);
    if (!platform::CanInstantiateAsset(*original)) return nullptr;
    Object* copy = platform::InstantiateAsset(original);
    copies_[original] = copy;
    return copy;
  }

 private:
  Object* CopyAsset(const DataAsset& original) {
    DataAsset* copy = DataAsset::CreateInstance(original.Type());
    if (copy == nullptr) return nullptr;
    // The name is set separately from the fields replayed below.
    copy->SetName(original.Name());
    // Known before its fields are copied, so that a path back to it ends here.
    copies_[&original] = copy;
    // Transfer serves reading and writing alike and so is not const; the recorder reports
    // Reading() as false and leaves the fields unchanged.
    auto* source = const_cast<DataAsset*>(&original);
    const FieldRecord record = FieldRecord::Of([source](platform::FieldTransfer& t) { source->Transfer(t); });
    record.ReplayInto([copy](platform::FieldTransfer& t) { copy->Transfer(t); },
                      [this](Object* recorded, Object* current) {
                        Object* copied = Copy(recorded);
                        // current is what the new instance held in this field. Returning it keeps
                        // that default when the recorded reference gives no copy.
                        return copied != nullptr ? copied : current;
                      });
    return copy;
  }

  std::unordered_map<const Object*, Object*> copies_;
};

}  // namespace

Object* DeepCloneTool::CopyObjectGraph(const Object* obj) { return GraphCopy().Copy(obj); }

// Unlike CopyAsset, this throws when no instance can be made, so ThroughRecord can use the result
// without a null test.
DataAsset* DeepCloneTool::NewLike(const DataAsset& asset) {
  DataAsset* copy = DataAsset::CreateInstance(asset.Type());
  if (copy == nullptr) throw std::invalid_argument("DeepCloneTool: " + asset.Type().fullName + " cannot be made");
  copy->SetName(asset.Name());
  return copy;
}
