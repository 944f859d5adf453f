// One rewarded-video request: it remembers the placement, passes the SDK's
// changes of rewarded-video availability to the caller while it listens,
// shows the video when asked and hands the viewing result to the caller.
// After a successful view it stops listening; after a failed one it keeps
// listening and may be shown again.
//
//   auto request = AdsManager::Instance()->SubmitShowRVTask("revive", onResult, onAvailable, this);
//   ...
//   request->ShowRV();
//
// Lifetime: requests are shared. While a video is showing the SDK holds the
// request, so a caller may let go of it after ShowRV; a request destroyed
// earlier stops listening and is never called back. A request made for a
// caller (an engine object, usually the component whose callbacks these
// are) passes nothing on once that caller has been destroyed, and stops
// listening at the first event that finds it gone.
#pragma once

#include "platform/base/object.h"
#include "platform/sdk/sdk_event.h"

#include <functional>
#include <memory>
#include <string>

namespace FerranoAds {

class RVEvent : public std::enable_shared_from_this<RVEvent> {
 public:
  using Callback = std::function<void(bool)>;

  RVEvent(std::string location, Callback resultCallBack, platform::Object* caller = nullptr);
  ~RVEvent();
  RVEvent(const RVEvent&) = delete;
  RVEvent& operator=(const RVEvent&) = delete;

  // Listens to the SDK's rewarded-video availability, passing each change to
  // `stateChangeCallBack`.
  void RegisterRVStateChange(Callback stateChangeCallBack);
  void UnRegisterRVStateChange();
  // Asks the SDK to show a rewarded video at the placement; the result comes
  // back through the result callback. May be called again at any time.
  void ShowRV();

  const std::string& Location() const { return m_location; }
  bool IsListening() const { return subscription_ != 0; }

 private:
  void OnSetResult(bool pSuccess);
  void OnRvStateChange(bool stateChange);
  // The request was made for a caller that has been destroyed since.
  bool CallerGone() const { return hasCaller_ && !caller_.Alive(); }

  std::string m_location;
  Callback m_resultCallBack;
  Callback m_stateChangeCallBack;
  platform::RefBase caller_;
  bool hasCaller_ = false;
  platform::SdkSubscription subscription_ = 0;
  // Expires with the request: what the SDK holds checks it before calling in.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace FerranoAds
