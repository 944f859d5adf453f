// The scheduler of stepped routines and of invocations by name. Every entry
// belongs to a Behaviour and ends with it: when its scene object is destroyed
// or deactivated (routines), destroyed (invocations), or its stage unloads.
#pragma once

#include "platform/base/object.h"
#include "platform/scene/routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Behaviour;
struct TimeState;

class Scheduler {
 public:
  explicit Scheduler(const TimeState& time) : time_(time) {}

  // Takes the first step at once.
  RoutineHandle Start(Behaviour& owner, std::shared_ptr<IRoutine> routine);
  void Stop(const Behaviour& owner, const RoutineHandle& handle);
  void StopAll(const Behaviour& owner);
  size_t RunningCount() const;

  // Calls that one repeating invocation may make up in one frame when it has
  // fallen behind; enough for a 0.05 s rate at the longest frame (1/3 s).
  static constexpr int kMaxCallsPerFrame = 16;

  void Invoke(Behaviour& owner, std::string name, float delay, float rate);
  void CancelInvoke(const Behaviour& owner, const std::string* name);
  bool IsInvoking(const Behaviour& owner, const std::string* name) const;

  // Frame step 5: due invocations, then routines waiting for the next frame,
  // for seconds or for a condition.
  void RunUpdateWaits();
  // Frame step 9: routines waiting for the end of this frame.
  void RunEndOfFrameWaits();
  // Ends everything (engine shutdown).
  void Clear();

 private:
  enum class WaitKind { NextFrame, ScaledTime, RealTime, EndOfFrame, Custom, Finished };

  struct Entry {
    std::uint64_t id = 0;
    RefBase owner;
    const Behaviour* ownerKey = nullptr;
    // The routine and the nested routines it is waiting on, innermost last.
    std::vector<std::shared_ptr<IRoutine>> stack;
    WaitKind wait = WaitKind::NextFrame;
    double resumeAt = 0;
    std::int64_t yieldedFrame = 0;
    std::shared_ptr<class CustomWait> custom;
    bool stopped = false;
  };

  struct Invocation {
    RefBase owner;
    const Behaviour* ownerKey = nullptr;
    std::string name;
    double due = 0;
    float rate = -1;  // < 0: once
    bool cancelled = false;
  };

  // Steps the innermost routine of the entry until it yields a wait that is
  // not a nested routine, or everything has finished.
  void Advance(Entry& entry);
  void Park(Entry& entry, const YieldValue& value);
  bool Ready(Entry& entry) const;
  Entry* FindEntry(std::uint64_t id);
  void Sweep();

  const TimeState& time_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<Invocation> invocations_;
  // Routines stopped while they might still be on the call stack are kept
  // here until the current step is over.
  std::vector<std::shared_ptr<IRoutine>> retired_;
  std::uint64_t nextId_ = 1;
  int stepping_ = 0;
};

}  // namespace platform
