/*
 * Registers engine objects under rising ids and takes them out again in two steps, ending their
 * liveness first and freeing their memory later. Adopt appends to two parallel vectors, objects
 * and ids, which Find searches by id. Destroy queues during a frame and otherwise goes straight to
 * DestroyImmediate, which runs the object's hook and moves its ownership to a graveyard.
 * FlushDestroyed drains the queue and then empties the graveyard, so raw pointers held in the
 * queue stay valid until then.
 */
#include "platform/base/object.h"

#include "platform/base/log.h"
#include "platform/base/object_registry.h"
#include "platform/base/type_registry.h"

#include <algorithm>

namespace platform {

Object::Object() = default;
Object::~Object() = default;

const TypeInfo& Object::StaticType() {
  static const TypeInfo& type = []() -> const TypeInfo& {
    static TypeInfo info;
    info.simpleName = "Object";
    info.fullName = "Object";
    return info;
  }();
  return type;
}

const TypeInfo& Object::Type() const { return StaticType(); }

void Object::Destroy(Object* object) { ObjectRegistry::Instance().Destroy(object); }
void Object::DestroyImmediate(Object* object) { ObjectRegistry::Instance().DestroyImmediate(object); }

RefBase::RefBase(Object* object) : raw_(object) {
  // Before a shared_ptr owns the object, as in its own constructor, this yields an empty weak
  // pointer and the reference never tests alive.
  if (object != nullptr) weak_ = object->weak_from_this();
}

void RefBase::ThrowMissing(const char* typeName) const {
  if (raw_ == nullptr) throw MissingReferenceError(fmt::format("The reference of type {} was never set.", typeName));
  // The memory may be gone already; name the object only while it is held.
  if (const auto held = weak_.lock())
    throw MissingReferenceError(
        fmt::format("The object '{}' of type {} has been destroyed but is still being accessed.", held->Name(),
                    held->Type().simpleName));
  throw MissingReferenceError(
      fmt::format("An object of type {} has been destroyed but is still being accessed.", typeName));
}

ObjectRegistry& ObjectRegistry::Instance() {
  static ObjectRegistry registry;
  return registry;
}

Object* ObjectRegistry::Adopt(std::shared_ptr<Object> object) {
  Object* raw = object.get();
  raw->id_ = nextId_++;
  raw->stageSerial_ = stageSerial_;
  // The slot index lets Release reach the object without a search; CloseHoles must renumber it
  // whenever slots move.
  raw->place_ = objects_.size();
  objects_.push_back(std::move(object));
  ids_.push_back(raw->id_);
  return raw;
}

Object* ObjectRegistry::Find(std::uint64_t id) const {
  // Binary search works because ids are appended in rising order and compaction keeps that order.
  // A released object leaves its id behind with a null slot, hence the null test below.
  const auto at = std::lower_bound(ids_.begin(), ids_.end(), id);
  if (at == ids_.end() || *at != id) return nullptr;
  Object* object = objects_[static_cast<size_t>(at - ids_.begin())].get();
  return object == nullptr || object->destroyed_ ? nullptr : object;
}

bool ObjectRegistry::Refused(const Object& object) {
  const char* reason = object.DestroyRefusal();
  if (reason == nullptr) return false;
  Log::Error("Destroy: {} '{}' cannot be destroyed: {}", object.Type().simpleName, object.Name(), reason);
  return true;
}

void ObjectRegistry::Destroy(Object* object) {
  if (object == nullptr || object->destroyed_ || object->destroyQueued_) return;
  if (Refused(*object)) return;
  if (!inFrame_) {
    DestroyImmediate(object);
    return;
  }
  object->destroyQueued_ = true;
  destroyQueue_.push_back(object);
}

void ObjectRegistry::DestroyImmediate(Object* object) {
  if (object == nullptr || object->destroyed_) return;
  if (Refused(*object)) return;
  // Set before the hook runs, so a nested destroy of the same object returns early and the hook is
  // not entered twice.
  object->destroyed_ = true;
  try {
    object->OnEngineDestroy();
  } catch (const std::exception& e) {
    Log::Error("Destroying {} '{}': {}", object->Type().simpleName, object->Name(), e.what());
  }
  Release(object);
}

void ObjectRegistry::Release(Object* object) {
  const size_t place = object->place_;
  if (place >= objects_.size() || objects_[place].get() != object) return;
  // Kept until FlushDestroyed even outside a frame: a callback that destroys
  // its own scene object (inside AddComponent, say) still runs on it.
  graveyard_.push_back(std::move(objects_[place]));
  // Compacts only when holes are both numerous and over half the list: 65 holes in 129 slots
  // trigger it (130 > 129), but in 130 slots they do not.
  if (++holes_ > 64 && holes_ * 2 > objects_.size()) CloseHoles();
}

void ObjectRegistry::CloseHoles() {
  std::erase(objects_, nullptr);
  ids_.resize(objects_.size());
  for (size_t i = 0; i < objects_.size(); ++i) {
    objects_[i]->place_ = i;
    ids_[i] = objects_[i]->id_;
  }
  holes_ = 0;
}

size_t ObjectRegistry::FlushDestroyed() {
  size_t destroyed = 0;
  // Destroy callbacks may queue further destructions; run until quiet.
  while (!destroyQueue_.empty()) {
    // The batch is moved out because callbacks may append to the member queue, which would
    // invalidate this loop's iterators.
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (Object* object : queue) {
      // A queued object may have been destroyed immediately in the meantime.
      if (object->destroyed_) continue;
      DestroyImmediate(object);
      ++destroyed;
    }
  }
  graveyard_.clear();
  return destroyed;
}

std::map<std::string, ObjectRegistry::TypeStats> ObjectRegistry::StatsByType() const {
  std::map<std::string, TypeStats> stats;
  for (const auto& object : objects_) {
    if (!object) continue;
    // Types that share a simple name are added into one entry.
    auto& entry = stats[object->Type().simpleName];
    ++entry.count;
    entry.bytes += object->MemorySize();
  }
  return stats;
}

// Returns a non-owning snapshot, so later changes to the registry's list do not disturb a caller's
// loop.
std::vector<Object*> ObjectRegistry::LiveObjects() const {
  std::vector<Object*> out;
  out.reserve(LiveCount());
  for (const auto& object : objects_)
    if (object) out.push_back(object.get());
  return out;
}

}  // namespace platform
