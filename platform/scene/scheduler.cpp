#include "platform/scene/scheduler.h"

#include "platform/base/type_registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_runtime.h"
#include "platform/scene/time.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Counts nested Advance calls so that stopped routines are freed only once
// no step is on the call stack.
struct SteppingScope {
  explicit SteppingScope(int& depth) : depth_(depth) { ++depth_; }
  ~SteppingScope() { --depth_; }
  int& depth_;
};
}  // namespace

RoutineHandle Scheduler::Start(Behaviour& owner, std::shared_ptr<IRoutine> routine) {
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->owner = RefBase(&owner);
  entry->ownerKey = &owner;
  entry->stack.push_back(std::move(routine));
  Entry& ref = *entry;
  const std::uint64_t id = ref.id;
  entries_.push_back(std::move(entry));
  Advance(ref);
  if (stepping_ == 0) Sweep();
  return RoutineHandle(id);
}

void Scheduler::Advance(Entry& entry) {
  SteppingScope scope(stepping_);
  while (!entry.stopped && !entry.stack.empty()) {
    std::shared_ptr<IRoutine> top = entry.stack.back();
    bool yielded = false;
    const Object* owner = entry.owner.GetObject();
    if (owner == nullptr) {
      entry.stopped = true;
      break;
    }
    try {
      yielded = top->Step();
    } catch (...) {
      LogCallbackError(*owner, "routine", std::current_exception());
      entry.stopped = true;
      break;
    }
    if (entry.stopped) break;
    if (!yielded) {
      entry.stack.pop_back();
      // The parent resumes at once when a nested routine ends.
      continue;
    }
    YieldValue value = top->Current();
    if (auto nested = std::dynamic_pointer_cast<IRoutine>(value)) {
      entry.stack.push_back(std::move(nested));
      continue;
    }
    Park(entry, value);
    return;
  }
  entry.wait = WaitKind::Finished;
}

void Scheduler::Park(Entry& entry, const YieldValue& value) {
  entry.yieldedFrame = time_.frameCount;
  entry.custom.reset();
  if (value == nullptr) {
    entry.wait = WaitKind::NextFrame;
  } else if (auto* scaled = dynamic_cast<WaitForSeconds*>(value.get())) {
    entry.wait = WaitKind::ScaledTime;
    entry.resumeAt = time_.time + scaled->seconds;
  } else if (auto* real = dynamic_cast<WaitForSecondsRealtime*>(value.get())) {
    entry.wait = WaitKind::RealTime;
    entry.resumeAt = time_.realtimeNow + real->seconds;
  } else if (dynamic_cast<WaitForEndOfFrame*>(value.get()) != nullptr) {
    entry.wait = WaitKind::EndOfFrame;
  } else if (auto custom = std::dynamic_pointer_cast<CustomWait>(value)) {
    entry.wait = WaitKind::Custom;
    entry.custom = std::move(custom);
  } else {
    // Any other object waits one frame, as a plain yield does.
    entry.wait = WaitKind::NextFrame;
  }
}

bool Scheduler::Ready(Entry& entry) const {
  // Waits yielded in this frame's update step are first checked next frame.
  if (entry.yieldedFrame >= time_.frameCount && entry.wait != WaitKind::EndOfFrame) return false;
  switch (entry.wait) {
    case WaitKind::NextFrame: return true;
    case WaitKind::ScaledTime: return time_.time >= entry.resumeAt;
    case WaitKind::RealTime: return time_.realtimeNow >= entry.resumeAt;
    case WaitKind::Custom: return !entry.custom->KeepWaiting();
    case WaitKind::EndOfFrame:
    case WaitKind::Finished: return false;
  }
  return false;
}

Scheduler::Entry* Scheduler::FindEntry(std::uint64_t id) {
  for (auto& entry : entries_)
    if (entry->id == id) return entry.get();
  return nullptr;
}

void Scheduler::RunUpdateWaits() {
  // Invocations first. New ones made by a call wait for a later frame. A
  // repeating invocation that fell behind (a frame longer than its rate)
  // makes up the calls it missed, so that how many run in a stretch of time
  // does not depend on the frame rate; past kMaxCallsPerFrame the rest are
  // dropped and it keeps its phase.
  const size_t invocationCount = invocations_.size();
  for (size_t i = 0; i < invocationCount; ++i) {
    for (int calls = 0; !invocations_[i].cancelled && time_.time >= invocations_[i].due; ++calls) {
      // A call may add invocations, so the entry is looked up afresh each time.
      Invocation& invocation = invocations_[i];
      Object* owner = invocation.owner.GetObject();
      if (owner == nullptr) {
        invocation.cancelled = true;
        break;
      }
      if (calls == kMaxCallsPerFrame) {
        const double missed = std::floor((time_.time - invocation.due) / invocation.rate) + 1;
        invocation.due += missed * invocation.rate;
        break;
      }
      const std::string name = invocation.name;
      if (invocation.rate > 0) {
        invocation.due += invocation.rate;
      } else {
        invocation.cancelled = true;
      }
      RunGuarded(*owner, name.c_str(), [&] { InvokeOperation(*owner, name); });
    }
  }
  std::erase_if(invocations_, [](const Invocation& inv) { return inv.cancelled; });

  // Entries live on the heap and are only freed by Sweep, which does not run
  // while routines step, so the pointers stay valid through the resumes.
  std::vector<Entry*> ready;
  for (auto& entry : entries_) {
    if (entry->stopped || entry->wait == WaitKind::Finished) continue;
    const Object* owner = entry->owner.GetObject();
    if (owner == nullptr) {
      entry->stopped = true;
      continue;
    }
    bool isReady = false;
    RunGuarded(*owner, "routine wait", [&] { isReady = Ready(*entry); });
    if (isReady) ready.push_back(entry.get());
  }
  {
    SteppingScope scope(stepping_);
    for (Entry* entry : ready)
      if (!entry->stopped) Advance(*entry);
  }
  Sweep();
}

void Scheduler::RunEndOfFrameWaits() {
  std::vector<Entry*> ready;
  for (auto& entry : entries_)
    if (!entry->stopped && entry->wait == WaitKind::EndOfFrame) ready.push_back(entry.get());
  {
    // An end-of-frame wait yielded again here is not resumed again: each
    // entry is stepped once, so it belongs to the next frame.
    SteppingScope scope(stepping_);
    for (Entry* entry : ready)
      if (!entry->stopped) Advance(*entry);
  }
  Sweep();
}

void Scheduler::Stop(const Behaviour& owner, const RoutineHandle& handle) {
  Entry* entry = FindEntry(handle.Id());
  if (entry == nullptr || entry->ownerKey != &owner) return;
  entry->stopped = true;
  if (stepping_ == 0) Sweep();
}

void Scheduler::StopAll(const Behaviour& owner) {
  for (auto& entry : entries_)
    if (entry->ownerKey == &owner) entry->stopped = true;
  if (stepping_ == 0) Sweep();
}

size_t Scheduler::RunningCount() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                           [](const auto& e) { return !e->stopped && e->wait != WaitKind::Finished; }));
}

void Scheduler::Sweep() {
  auto finished = [](const std::unique_ptr<Entry>& e) { return e->stopped || e->wait == WaitKind::Finished; };
  for (auto& entry : entries_) {
    if (!finished(entry)) continue;
    for (auto& routine : entry->stack) retired_.push_back(std::move(routine));
    entry->stack.clear();
  }
  std::erase_if(entries_, finished);
  if (stepping_ == 0) {
    // Freed here, outside any step, so no coroutine is destroyed while it runs.
    auto retired = std::move(retired_);
    retired_.clear();
    retired.clear();
  }
}

void Scheduler::Invoke(Behaviour& owner, std::string name, float delay, float rate) {
  Invocation invocation;
  invocation.owner = RefBase(&owner);
  invocation.ownerKey = &owner;
  invocation.name = std::move(name);
  invocation.due = time_.time + std::max(0.0f, delay);
  invocation.rate = rate;
  invocations_.push_back(std::move(invocation));
}

void Scheduler::CancelInvoke(const Behaviour& owner, const std::string* name) {
  for (auto& invocation : invocations_)
    if (invocation.ownerKey == &owner && (name == nullptr || invocation.name == *name)) invocation.cancelled = true;
}

bool Scheduler::IsInvoking(const Behaviour& owner, const std::string* name) const {
  return std::any_of(invocations_.begin(), invocations_.end(), [&](const Invocation& inv) {
    return !inv.cancelled && inv.ownerKey == &owner && (name == nullptr || inv.name == *name);
  });
}

void Scheduler::Clear() {
  for (auto& entry : entries_) entry->stopped = true;
  invocations_.clear();
  Sweep();
}

}  // namespace platform
