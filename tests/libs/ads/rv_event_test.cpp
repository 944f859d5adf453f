// Rewarded-video requests through the local SDK: availability changes while
// listening, a failed view that keeps listening and a successful one that
// stops, a request let go of while showing or while listening, and a request
// whose caller has been destroyed.
#include "support/engine_fixture.h"

#include "libs/ads/rv_event.h"

#include "platform/scene/scene.h"
#include "platform/sdk/publisher_sdk.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace platform;
using FerranoAds::RVEvent;

namespace {

// The SDK is set up and its first events delivered before a request exists, so events_ holds only
// what the test itself causes.
class RVEventTest : public testing_support::EngineTest {
 protected:
  RVEventTest() {
    Engine();
    Log::SetConsoleEnabled(false);
    OrvoSdk::Setup();
    Frames(1);  // the set-up's availability events
  }
  ~RVEventTest() override { Log::SetConsoleEnabled(true); }

  // A request with both callbacks recording into `events_`.
  std::shared_ptr<RVEvent> Request(Object* caller = nullptr) {
    // Both callbacks write into one list, so a test can check the order of results and readiness
    // changes against each other. They capture the fixture, so they must not be called after it is
    // gone.
    auto request = std::make_shared<RVEvent>(
        "revive", [this](bool success) { events_.push_back(success ? "result true" : "result false"); }, caller);
    request->RegisterRVStateChange([this](bool ready) { events_.push_back(ready ? "ready true" : "ready false"); });
    return request;
  }
  // The frame delivers the change to listeners. Setting the readiness it already has reports
  // nothing: the first call in the failed-view test adds no entry.
  void SetAvailability(bool ready, bool result) {
    PublisherSdkConfig config = OrvoSdk::Config();
    config.rewardedVideoReady = ready;
    config.rewardedVideoResult = result;
    OrvoSdk::Configure(config);
    Frames(1);
  }
  // Shows and runs until the video has closed (2 s of unscaled time).
  void ShowAndWatch(RVEvent& request) {
    request.ShowRV();
    Frames(130);
  }

  std::vector<std::string> events_;
};

TEST_F(RVEventTest, AFailedViewKeepsListeningAndASuccessfulOneStops) {
  auto request = Request();
  SetAvailability(true, false);
  ShowAndWatch(*request);
  EXPECT_EQ(events_, (std::vector<std::string>{"result false"}));
  EXPECT_TRUE(request->IsListening());
  SetAvailability(false, true);
  // Readiness goes off and on again to show that the request still hears changes after a failed
  // view. The same switch after the successful view adds nothing.
  SetAvailability(true, true);
  ShowAndWatch(*request);
  SetAvailability(false, true);
  EXPECT_EQ(events_, (std::vector<std::string>{"result false", "ready false", "ready true", "result true"}));
  EXPECT_FALSE(request->IsListening());
  // Each finished view logs its result once, at error level.
  EXPECT_EQ(log_.Messages(LogLevel::Error), (std::vector<std::string>{"RV回调False", "RV回调True"}));
}

TEST_F(RVEventTest, AVideoThatCannotStartReportsAFailedViewInTheNextFrame) {
  // Readiness is dropped before the request is made, so the list stays free of a "ready false" and
  // holds only the view's result.
  SetAvailability(false, true);
  auto request = Request();
  request->ShowRV();
  EXPECT_TRUE(events_.empty());
  Frames(1);
  EXPECT_EQ(events_, (std::vector<std::string>{"result false"}));
  EXPECT_TRUE(request->IsListening());
}

TEST_F(RVEventTest, TheSdkHoldsAShowingRequestButNotOneThatOnlyListens) {
  auto showing = Request();
  showing->ShowRV();
  // A weak pointer watches the request without keeping it alive, so once the test's own reference
  // is dropped the SDK alone decides how long it lives.
  std::weak_ptr<RVEvent> watched = showing;
  showing.reset();
  EXPECT_FALSE(watched.expired()) << "held by the SDK until it answers";
  Frames(130);
  EXPECT_EQ(events_, (std::vector<std::string>{"result true"}));
  EXPECT_TRUE(watched.expired()) << "and let go once it has";

  events_.clear();
  // Counted afresh once the first request has gone, so the comparison covers only the second one.
  const size_t subscribers = OrvoRewardedVideo::ReadyEvent().Count();
  auto listening = Request();
  EXPECT_EQ(OrvoRewardedVideo::ReadyEvent().Count(), subscribers + 1);
  listening.reset();
  EXPECT_EQ(OrvoRewardedVideo::ReadyEvent().Count(), subscribers);
  // A subscription left behind by the destroyed request would now write "ready false" into the
  // list.
  SetAvailability(false, true);
  EXPECT_TRUE(events_.empty());
}

TEST_F(RVEventTest, ARequestWhoseCallerIsGoneCallsNothingAndStopsListening) {
  SceneObject* caller = SceneObject::Create("Shop");
  auto request = Request(caller);
  request->ShowRV();
  // The caller goes while the video is still showing. The test keeps the request itself alive, so
  // it is the missing caller that silences the result.
  Object::Destroy(caller);
  Frames(130);
  EXPECT_TRUE(events_.empty());
  EXPECT_FALSE(request->IsListening());

  // The second half covers a request that is never shown: the availability event finds its caller
  // gone, so it calls nothing and ends the listening.
  auto listening = Request(SceneObject::Create("Menu"));
  Object::Destroy(SceneObject::Find("Menu"));
  SetAvailability(false, true);
  EXPECT_TRUE(events_.empty());
  EXPECT_FALSE(listening->IsListening());
}

}  // namespace
