// Subscriber lists for the publisher SDK's events: handlers are added and
// removed by the id Add returns (std::function cannot be compared, so the id
// stands in for the handler). Ids are unique in the process, so removing a
// stale id never removes somebody else's handler; id 0 means "nothing was
// subscribed" and removing it is a no-op.
#pragma once

#include "platform/base/log.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

using SdkSubscription = std::uint64_t;

namespace detail {
SdkSubscription NextSdkSubscription();

// Runs one SDK callback; a handler that throws is logged and the others go on.
template <typename F>
void CallSdkHandler(const std::string& what, F&& call) {
  try {
    std::forward<F>(call)();
  } catch (const std::exception& e) {
    Log::Error("publisher SDK: a handler of {} failed: {}", what, e.what());
  }
}
}  // namespace detail

template <typename... Args>
class SdkEvent {
 public:
  using Handler = std::function<void(Args...)>;

  explicit SdkEvent(std::string name) : name_(std::move(name)) {}

  // An empty handler subscribes nothing and gets id 0.
  SdkSubscription Add(Handler handler) {
    if (!handler) return 0;
    const SdkSubscription id = detail::NextSdkSubscription();
    entries_.push_back({id, std::make_shared<Handler>(std::move(handler))});
    return id;
  }
  void Remove(SdkSubscription id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
  }
  bool Contains(SdkSubscription id) const {
    for (const Entry& e : entries_)
      if (e.id == id) return true;
    return false;
  }
  size_t Count() const { return entries_.size(); }
  const std::string& Name() const { return name_; }

  // Calls the handlers subscribed when the call began, in subscription
  // order; one removed by an earlier handler is skipped, one added during
  // the call waits for the next event.
  void Invoke(Args... args) {
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
      if (!Contains(e.id)) continue;
      detail::CallSdkHandler(name_, [&] { (*e.handler)(args...); });
    }
  }

 private:
  struct Entry {
    SdkSubscription id;
    std::shared_ptr<Handler> handler;
  };
  std::string name_;
  std::vector<Entry> entries_;
};

}  // namespace platform
