// Owner of every engine object. Objects are created through New<T>() (or the
// scene and resource functions built on it) and freed once they have been
// destroyed and nobody holds them any more.
//
// The objects are kept in order of their ids (which only grow), each knowing
// its place: a release leaves a hole, closed up with others later, so that
// making and releasing cost the same however many objects live, and a
// lookup by id is a binary search.
#pragma once

#include "platform/base/object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class ObjectRegistry {
 public:
  static ObjectRegistry& Instance();

  // Takes ownership, gives the object its id and the current stage serial.
  Object* Adopt(std::shared_ptr<Object> object);

  // The live (not destroyed) object with this id, or nullptr.
  Object* Find(std::uint64_t id) const;

  // Deferred destruction runs at the end of the frame while a frame runs;
  // outside a frame, Destroy acts at once.
  void SetInFrame(bool inFrame) { inFrame_ = inFrame; }
  bool InFrame() const { return inFrame_; }
  void Destroy(Object* object);
  void DestroyImmediate(Object* object);
  // Runs the destructions queued during the frame, then drops the memory of
  // every destroyed object (also of those destroyed between frames). Returns
  // the number destroyed.
  size_t FlushDestroyed();

  size_t LiveCount() const { return objects_.size() - holes_; }
  // Live objects grouped by type simple name: count and approximate bytes.
  struct TypeStats {
    size_t count = 0;
    size_t bytes = 0;
  };
  std::map<std::string, TypeStats> StatsByType() const;
  // Snapshot of the live objects, in creation order.
  std::vector<Object*> LiveObjects() const;

  // Objects are stamped with the serial of the stage that made them; 0
  // stands for no stage (assets of the resource folder), whose objects are
  // never destroyed by a stage load.
  static constexpr int kNoStage = 0;
  int CurrentStageSerial() const { return stageSerial_; }
  void SetCurrentStageSerial(int serial) { stageSerial_ = serial; }

  // While it lives, new objects belong to the given serial.
  class SerialScope {
   public:
    explicit SerialScope(int serial) : saved_(Instance().stageSerial_) { Instance().stageSerial_ = serial; }
    ~SerialScope() { Instance().stageSerial_ = saved_; }
    SerialScope(const SerialScope&) = delete;
    SerialScope& operator=(const SerialScope&) = delete;

   private:
    int saved_;
  };

 private:
  ObjectRegistry() = default;
  // Logs and returns true when the object refuses to be destroyed now.
  static bool Refused(const Object& object);
  void Release(Object* object);
  void CloseHoles();

  std::vector<std::shared_ptr<Object>> objects_;  // by id; empty where one was released
  std::vector<std::uint64_t> ids_;                // their ids, holes' included
  size_t holes_ = 0;
  std::vector<Object*> destroyQueue_;
  // Destroyed objects whose memory is kept until the end of the frame (or the
  // end of the engine), so that callers holding raw pointers in the middle of
  // a callback stay safe.
  std::vector<std::shared_ptr<Object>> graveyard_;
  std::uint64_t nextId_ = 1;
  int stageSerial_ = 1;
  bool inFrame_ = false;
};

// Creates an engine object owned by the registry.
template <typename T, typename... Args>
T* New(Args&&... args) {
  auto object = std::make_shared<T>(std::forward<Args>(args)...);
  T* raw = object.get();
  ObjectRegistry::Instance().Adopt(std::move(object));
  return raw;
}

}  // namespace platform
