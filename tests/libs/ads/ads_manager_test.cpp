// The ads facade through the local SDK: interstitials that are shown, not
// allowed or not ready, rewarded-video requests made by the facade, the
// banner calls and events, and banner readiness for a facade made before or
// after the SDK reported it.
#include "support/engine_fixture.h"

#include "libs/ads/ads_manager.h"

#include "platform/sdk/publisher_sdk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;
using FerranoAds::AdsManager;

namespace {

// The fixture silences the console for every test here; log_ still records, so the tests can
// compare messages. The console switch is global, so the destructor turns it back on for whatever
// test runs next.
class AdsManagerTest : public testing_support::EngineTest {
 protected:
  AdsManagerTest() {
    Engine();
    Log::SetConsoleEnabled(false);
  }
  ~AdsManagerTest() override { Log::SetConsoleEnabled(true); }

  // Copies the current configuration, changes one field and hands the whole back, so settings made
  // earlier in a test stay as they were.
  void SetInterstitialReady(bool ready) {
    PublisherSdkConfig config = OrvoSdk::Config();
    config.interstitialReady = ready;
    OrvoSdk::Configure(config);
  }
  std::vector<std::string> Infos() const { return log_.Messages(LogLevel::Info); }
  bool Logged(const std::string& message) const {
    const auto infos = Infos();
    return std::find(infos.begin(), infos.end(), message) != infos.end();
  }
};

TEST_F(AdsManagerTest, AnInterstitialThatIsAllowedAndReadyIsShownAndTheGameGoesOnWhenItCloses) {
  OrvoSdk::Setup();
  AdsManager::Instance();
  // The set-up events arrive with the next frame. Running it before the log is cleared keeps them
  // out of the exact comparison of messages below.
  Frames(1);
  log_.Clear();
  int continued = 0;
  int asked = 0;
  // The second lambda counts its calls and also returns true, so it both allows the ad and shows
  // that permission is asked exactly once.
  AdsManager::ShowInterstitials(
      "LevelEnd", [&] { ++continued; }, [&] { return ++asked > 0; });
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(OrvoInterstitials::IsShowing());
  EXPECT_EQ(continued, 0) << "the SDK calls back when the ad has closed";
  const std::vector<std::string> shown{"<color=#00ff00>OrvoInterstitials.Show</color>",
                                       "publisher SDK: interstitial at \"LevelEnd\"",
                                       "<color=#00ff00>OrvoInterstitials.Show-end;</color>True"};
  EXPECT_EQ(Infos(), shown);
  // At 60 frames a second 125 frames are about 2.08 s, just past the ad's length, so the close
  // callback has had time to run.
  Frames(125);  // its two seconds
  EXPECT_EQ(continued, 1);
  EXPECT_TRUE(Logged("OnBannersModalViewShownEvent"));
  EXPECT_TRUE(Logged("OnBannersModalViewClosedEvent"));
}

TEST_F(AdsManagerTest, AnInterstitialNotAllowedOrNotReadyLetsTheCallerGoOnAtOnceAndShowsNothing) {
  OrvoSdk::Setup();
  Frames(1);
  struct Case {
    const char* what;
    bool ready;
    std::function<bool()> conditions;
  };
  // The first case isolates the conditions, since an ad is ready; the other two isolate readiness,
  // once without conditions and once with conditions that agree.
  const Case cases[] = {
      {"not allowed, though one is ready", true, [] { return false; }},
      {"no conditions, none ready", false, nullptr},
      {"allowed, none ready", false, [] { return true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetInterstitialReady(c.ready);
    log_.Clear();
    int continued = 0;
    AdsManager::ShowInterstitials(
        "LevelEnd", [&] { ++continued; }, c.conditions);
    EXPECT_EQ(continued, 1) << "once, at once";
    EXPECT_FALSE(OrvoInterstitials::IsShowing());
    EXPECT_TRUE(Infos().empty()) << "nothing is logged";
    // Runs longer than an ad would last, so a second, delayed call of the callback would be
    // counted.
    Frames(130);
    EXPECT_EQ(continued, 1);
  }
  AdsManager::ShowInterstitials("LevelEnd", nullptr, nullptr);  // no callback: nothing to call
  int asked = 0;
  // The last case left no interstitial ready, so a count of 1 shows that the conditions are
  // evaluated even when nothing could be shown.
  AdsManager::ShowInterstitials("LevelEnd", nullptr, [&] { return ++asked > 0; });
  EXPECT_EQ(asked, 1) << "the conditions are asked first, whether one is ready or not";
}

TEST_F(AdsManagerTest, ARewardedRequestFromTheFacadeListensAtOnceAndStopsAfterASuccessfulView) {
  OrvoSdk::Setup();
  Frames(1);
  PublisherSdkConfig config = OrvoSdk::Config();
  // The video still plays, but the view is reported as failed. That must leave the request
  // listening, so the same request can be shown again below.
  config.rewardedVideoResult = false;
  OrvoSdk::Configure(config);
  std::vector<bool> results, states;
  auto request = AdsManager::Instance()->SubmitShowRVTask(
      "revive", [&](bool success) { results.push_back(success); }, [&](bool ready) { states.push_back(ready); });
  EXPECT_EQ(request->Location(), "revive");
  EXPECT_TRUE(request->IsListening());
  EXPECT_FALSE(OrvoRewardedVideo::IsShowing()) << "it shows nothing by itself";
  request->ShowRV();
  Frames(130);
  EXPECT_EQ(results, (std::vector<bool>{false}));
  EXPECT_TRUE(request->IsListening());

  config.rewardedVideoResult = true;
  OrvoSdk::Configure(config);
  request->ShowRV();
  Frames(130);
  EXPECT_EQ(results, (std::vector<bool>{false, true}));
  EXPECT_FALSE(request->IsListening());
  // The local config still holds the successful result set above, so only readiness changes here.
  // A request that still listened would record a false in states after the next frame.
  config.rewardedVideoReady = false;
  OrvoSdk::Configure(config);
  Frames(1);
  EXPECT_TRUE(states.empty()) << "no longer listening";
}

TEST_F(AdsManagerTest, AFacadeMadeBeforeTheSdkReportsReadyBannersLearnsItFromTheEvent) {
  // The facade must exist before Setup, because the point is that it is already subscribed when
  // the event arrives. Setup alone changes nothing it can see; the frame after it delivers the
  // event.
  AdsManager* ads = AdsManager::Instance();
  EXPECT_FALSE(ads->BannerIsReady());
  EXPECT_FALSE(ads->ShowBanner()) << "not before the SDK is set up";
  OrvoSdk::Setup();
  EXPECT_FALSE(ads->BannerIsReady());
  Frames(1);
  EXPECT_TRUE(ads->BannerIsReady());
  EXPECT_TRUE(Logged("OnBannerReady"));

  EXPECT_TRUE(ads->ShowBanner());
  EXPECT_EQ(ads->GetBannerHeight(), 100);  // 150 px at 1080 px is 100 px on the 720 px screen
  // GetBannerHeight answers at once, but the status event reaches the facade, and so the log, only
  // with a frame. The same holds for hiding, which reports height 0.
  Frames(1);
  EXPECT_TRUE(Logged("OnBannerStatusChange(AD Height) : 100"));
  EXPECT_TRUE(ads->HideBanner());
  Frames(1);
  EXPECT_TRUE(Logged("OnBannerStatusChange(AD Height) : 0"));

  // Readiness never goes back.
  PublisherSdkConfig config = OrvoSdk::Config();
  config.bannersReady = false;
  OrvoSdk::Configure(config);
  EXPECT_TRUE(ads->BannerIsReady());
  ads->ShowPromotion();
  EXPECT_FALSE(OrvoInterstitials::IsShowing());
}

TEST_F(AdsManagerTest, AFacadeMadeAfterTheSdkReportedReadyBannersStillKnowsIt) {
  OrvoSdk::Setup();
  // These frames let the ready event pass while no facade exists, so the facade created next
  // cannot have learned of readiness from it.
  Frames(3);
  EXPECT_TRUE(AdsManager::Instance()->BannerIsReady());
  EXPECT_FALSE(Logged("OnBannerReady")) << "the event came before the facade";
}

}  // namespace
