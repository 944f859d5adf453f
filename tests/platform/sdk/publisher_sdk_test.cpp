// The local publisher SDK: availability from its settings asset, events and
// callbacks delivered in a later frame, full-screen ads on unscaled time,
// the banner's height and status, and its house ads on the screen: a slim
// banner card, and a full-screen card whose close button comes after a second.
#include "support/engine_fixture.h"

#include "platform/input/input.h"
#include "platform/render/png.h"
#include "platform/render/screen.h"
#include "platform/render/screen_overlay.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/sdk/publisher_sdk.h"
#include "platform/sdk/publisher_sdk_state.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

using namespace platform;

namespace {

// Shows the banner from its first frame tick, to check that the status
// change arrives in the following frame.
class BannerCaller : public Behaviour {
  LIPSTICK_OBJECT(BannerCaller, Behaviour)

 public:
  // Stays at -1 until the banner has been asked for; afterwards it holds the number of that frame
  // and keeps Update from asking again.
  std::int64_t calledInFrame = -1;
  void Update() override {
    if (calledInFrame >= 0) return;
    calledInFrame = Time::FrameCount();
    OrvoBanners::Show();
  }
};
LIPSTICK_REGISTER(BannerCaller, "Tests.BannerCaller");

class PublisherSdkTest : public testing_support::EngineTest {
 protected:
  // `fields` is a run of JSON members without a leading comma, which is added here when there are
  // any: "bannersReady": false becomes {"type": "Orvo.PublisherSdkSettings", "bannersReady":
  // false}. Call it before the SDK is first used, because settings written later are not read.
  void WriteSettings(const std::string& fields) {
    WriteResource("PublisherSdkSettings.asset.json",
                  R"({"type": "Orvo.PublisherSdkSettings")" + (fields.empty() ? "" : ", " + fields) + "}");
  }
  // Runs frames until `seconds` of unscaled time have passed.
  void RunSeconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
  // The settings asset is read on the SDK's first use, after WriteSettings.
  void SetUp() override { Engine(); }
};

TEST_F(PublisherSdkTest, SetUpEventsReachSubscribersInTheNextFrameNotDuringTheCall) {
  std::vector<std::string> got;
  // The three handlers write to one list, so the test sees the order in which the events arrive as
  // well as their number.
  OrvoBanners::BannersReadyEvent().Add([&] { got.push_back("banners"); });
  OrvoRewardedVideo::ReadyEvent().Add([&](bool ready) { got.push_back(ready ? "rv ready" : "rv not ready"); });
  OrvoPromotion::ReadyEvent().Add([&](bool ready) { got.push_back(ready ? "promo ready" : "promo not ready"); });

  OrvoSdk::Setup();
  EXPECT_TRUE(got.empty()) << "nothing is delivered inside the call";
  Frames(1);
  EXPECT_EQ(got, (std::vector<std::string>{"banners", "rv ready", "promo ready"}));

  OrvoSdk::Setup();
  // Several frames are run, so a late repeat of the events would be seen too.
  Frames(3);
  EXPECT_EQ(got.size(), 3u) << "a second set-up reports nothing again";
}

TEST_F(PublisherSdkTest, AStatusChangeCausedInAFrameTickArrivesInTheFollowingFrame) {
  OrvoSdk::Setup();
  auto* caller = SceneObject::Create("Caller")->AddComponent<BannerCaller>();
  std::int64_t deliveredInFrame = -1;
  OrvoBanners::StatusChangeEvent().Add([&](int) { deliveredInFrame = Time::FrameCount(); });
  // The banner is asked for in this frame's Update. Its event must not slip into the same frame,
  // whatever is delivered after Update.
  Frames(1);
  ASSERT_GE(caller->calledInFrame, 0);
  EXPECT_EQ(deliveredInFrame, -1);
  Frames(1);
  // Compared with the frame of the call, not a fixed number, so the test does not depend on how
  // many frames the engine has counted so far.
  EXPECT_EQ(deliveredInFrame, caller->calledInFrame + 1);
}

struct ReadinessCase {
  const char* fields;
  bool setUp;
  bool interstitial;
  bool rewarded;
  bool promotion;
};

class PublisherSdkReadinessTest : public PublisherSdkTest, public ::testing::WithParamInterface<ReadinessCase> {};

// No frame is run before the checks: IsReady answers from the settings at once, although the ready
// events come a frame later.
TEST_P(PublisherSdkReadinessTest, AvailabilityFollowsTheSettingsAssetOnceSetUp) {
  const ReadinessCase& c = GetParam();
  WriteSettings(c.fields);
  if (c.setUp) OrvoSdk::Setup();
  EXPECT_EQ(OrvoInterstitials::IsReady(), c.interstitial);
  EXPECT_EQ(OrvoRewardedVideo::IsReady(), c.rewarded);
  EXPECT_EQ(OrvoPromotion::IsReady(), c.promotion);
}

// With no fields given all three kinds are available. The second case has those same settings
// without a set-up, and then none is.
INSTANTIATE_TEST_SUITE_P(Settings, PublisherSdkReadinessTest,
                         ::testing::Values(ReadinessCase{"", true, true, true, true},
                                           ReadinessCase{"", false, false, false, false},
                                           ReadinessCase{R"("interstitialReady": false)", true, false, true, true},
                                           ReadinessCase{R"("rewardedVideoReady": false, "promotionReady": false)",
                                                         true, true, false, false}));

TEST_F(PublisherSdkTest, AnInterstitialContinuesAfterItsShowTimeInUnscaledTime) {
  OrvoSdk::Setup();
  Frames(1);
  std::vector<std::string> got;
  OrvoBanners::ModalViewShownEvent().Add([&] { got.push_back("shown"); });
  OrvoBanners::ModalViewClosedEvent().Add([&] { got.push_back("closed"); });
  // Stops scaled time altogether, so an ad timed by the game's clock would never end and the game
  // would not continue.
  Time::SetTimeScale(0);

  ASSERT_TRUE(OrvoInterstitials::Show("level_end", [&] { got.push_back("continue"); }));
  EXPECT_TRUE(OrvoInterstitials::IsShowing());
  EXPECT_FALSE(OrvoInterstitials::IsReady()) << "one full-screen ad at a time";
  EXPECT_TRUE(got.empty());
  Frames(1);
  EXPECT_EQ(got, (std::vector<std::string>{"shown"}));
  // One frame and 1.8 s have passed, short of the 2 s the ad lasts; the 0.3 s further down take it
  // to about 2.1 s.
  RunSeconds(1.8f);
  EXPECT_EQ(got.size(), 1u) << "still showing before 2 s";
  RunSeconds(0.3f);
  // The closed event comes before the callback, so the game continues when the view is already
  // gone.
  EXPECT_EQ(got, (std::vector<std::string>{"shown", "closed", "continue"}));
  EXPECT_FALSE(OrvoInterstitials::IsShowing());
  RunSeconds(1);
  EXPECT_EQ(got.size(), 3u) << "the callback runs once";
}

TEST_F(PublisherSdkTest, AnInterstitialThatCannotStartLetsTheGameContinueInTheNextFrame) {
  WriteSettings(R"("interstitialReady": false)");
  OrvoSdk::Setup();
  int continued = 0;
  int modals = 0;
  OrvoBanners::ModalViewShownEvent().Add([&] { ++modals; });
  // The return value says that no ad started, yet the callback is still delivered, so a game that
  // waits for it does not hang. No shown event goes with it.
  EXPECT_FALSE(OrvoInterstitials::Show("menu", [&] { ++continued; }));
  EXPECT_EQ(continued, 0);
  Frames(1);
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(modals, 0);
  EXPECT_FALSE(OrvoInterstitials::Show("menu", nullptr)) << "an empty callback is fine";
  // An empty callback would be called in this frame if it were not checked for.
  Frames(1);
}

TEST_F(PublisherSdkTest, ARewardedVideoReportsItsConfiguredResultOnceAndAvailabilityChanges) {
  WriteSettings(R"("rewardedVideoResult": false, "rewardedVideoSeconds": 1)");
  OrvoSdk::Setup();
  Frames(1);
  std::vector<bool> results;
  std::vector<bool> availability;
  // Subscribed after the frame that delivered the set-up's own ready event, so the list holds
  // later changes alone.
  OrvoRewardedVideo::ReadyEvent().Add([&](bool ready) { availability.push_back(ready); });
  ASSERT_TRUE(OrvoRewardedVideo::Show("bonus", [&](bool ok) { results.push_back(ok); }));
  EXPECT_TRUE(OrvoRewardedVideo::IsShowing());
  RunSeconds(1.2f);
  EXPECT_EQ(results, (std::vector<bool>{false}));

  // A copy, so changing it has no effect until it is handed to Configure.
  PublisherSdkConfig config = OrvoSdk::Config();
  config.rewardedVideoReady = false;
  OrvoSdk::Configure(config);
  // Empty for two reasons: the new setting is reported in the next frame, and showing the video
  // for its one second did not count as a change of availability.
  EXPECT_TRUE(availability.empty());
  Frames(1);
  EXPECT_EQ(availability, (std::vector<bool>{false}));
  EXPECT_FALSE(OrvoRewardedVideo::Show("bonus", [&](bool ok) { results.push_back(ok); }));
  Frames(1);
  // The first false is the configured result of the video that ran, the second the answer to a
  // video that was refused.
  EXPECT_EQ(results, (std::vector<bool>{false, false}));
}

struct BannerCase {
  int screenWidth;
  const char* fields;
  int height;
};

class PublisherSdkBannerTest : public PublisherSdkTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(PublisherSdkBannerTest, TheBannerHeightIsScaledToTheScreenAndReportedByStatusChanges) {
  const BannerCase& c = GetParam();
  WriteSettings(c.fields);
  // The height follows the width at 16:9 in portrait, so 1080 gives 1920 and 720 gives 1280. It is
  // set before the banner is shown, since the banner's height depends on the width.
  Screen::SetSize(c.screenWidth, c.screenWidth * 16 / 9);
  std::vector<int> statuses;
  OrvoBanners::StatusChangeEvent().Add([&](int height) { statuses.push_back(height); });
  EXPECT_FALSE(OrvoBanners::Show()) << "not before set-up";
  OrvoSdk::Setup();
  EXPECT_EQ(OrvoBanners::GetHeight(), 0);
  EXPECT_TRUE(OrvoBanners::Show());
  // The height is known as soon as Show returns; it is the event that waits for the next frame.
  EXPECT_EQ(OrvoBanners::GetHeight(), c.height);
  EXPECT_TRUE(OrvoBanners::Show());
  Frames(1);
  // One entry for three calls to Show: the call before set-up was refused and the last found the
  // banner already up.
  EXPECT_EQ(statuses, (std::vector<int>{c.height})) << "showing a shown banner reports nothing";
  EXPECT_TRUE(OrvoBanners::Hide());
  EXPECT_EQ(OrvoBanners::GetHeight(), 0);
  Frames(1);
  EXPECT_EQ(statuses, (std::vector<int>{c.height, 0}));
}

// The height is bannerHeight * screen width / bannerReferenceWidth. Without settings that is 150
// at 1080, so a width of 720 gives 150 * 720 / 1080 = 100; the last case gives 90 * 720 / 720 =
// 90.
INSTANTIATE_TEST_SUITE_P(Sizes, PublisherSdkBannerTest,
                         ::testing::Values(BannerCase{1080, "", 150}, BannerCase{720, "", 100},
                                           BannerCase{720, R"("bannerHeight": 90, "bannerReferenceWidth": 720)", 90}));

TEST_F(PublisherSdkTest, BannersThatAreNotAvailableCannotShowAndReportReadyWhenTheyBecomeAvailable) {
  WriteSettings(R"("bannersReady": false)");
  int ready = 0;
  OrvoBanners::BannersReadyEvent().Add([&] { ++ready; });
  OrvoSdk::Setup();
  Frames(1);
  EXPECT_EQ(ready, 0);
  EXPECT_FALSE(OrvoBanners::Show());
  PublisherSdkConfig config = OrvoSdk::Config();
  config.bannersReady = true;
  // Set-up is not repeated: the change of the setting alone brings the event that was held back
  // before.
  OrvoSdk::Configure(config);
  Frames(1);
  EXPECT_EQ(ready, 1);
  EXPECT_TRUE(OrvoBanners::Show());
}

TEST_F(PublisherSdkTest, ASubscriberThatComesAfterTheBannersReadyEventAsksWhetherBannersAreReady) {
  EXPECT_FALSE(OrvoBanners::IsReady());
  OrvoSdk::Setup();
  EXPECT_FALSE(OrvoBanners::IsReady()) << "not before the event has been delivered";
  bool readyWhenDelivered = false;
  OrvoBanners::BannersReadyEvent().Add([&] { readyWhenDelivered = OrvoBanners::IsReady(); });
  Frames(1);
  // Inside the handler the answer is already true, so a subscriber that acts on the event and one
  // that asks later agree.
  EXPECT_TRUE(readyWhenDelivered);
  EXPECT_TRUE(OrvoBanners::IsReady());

  PublisherSdkConfig config = OrvoSdk::Config();
  config.bannersReady = false;
  OrvoSdk::Configure(config);
  // Withdrawal takes effect at once, without a frame in between, while becoming ready waits for
  // its event.
  EXPECT_FALSE(OrvoBanners::IsReady()) << "banners taken away are not ready";
}

TEST_F(PublisherSdkTest, AnUnsubscribedHandlerIsNotCalled) {
  OrvoSdk::Setup();
  Frames(1);
  std::vector<std::string> got;
  const SdkSubscription first = OrvoBanners::StatusChangeEvent().Add([&](int) { got.push_back("first"); });
  // Declared before the handler that captures it by reference, since its id is known only after
  // the third handler has been added. Until then it is 0, which stands for no subscription.
  SdkSubscription second = 0;
  // The first handler unsubscribes the second, which then misses this event.
  const SdkSubscription remover = OrvoBanners::StatusChangeEvent().Add([&](int) {
    got.push_back("remover");
    // Handlers run in the order they were added, so this happens in the middle of a delivery and
    // before `second` has had its turn.
    OrvoBanners::StatusChangeEvent().Remove(second);
  });
  second = OrvoBanners::StatusChangeEvent().Add([&](int) { got.push_back("second"); });
  EXPECT_EQ(OrvoBanners::StatusChangeEvent().Add(nullptr), 0u) << "an empty handler subscribes nothing";

  OrvoBanners::StatusChangeEvent().Remove(first);
  // Neither 0 nor an id that was already removed disturbs the other subscriptions, as the count of
  // 1 below confirms.
  OrvoBanners::StatusChangeEvent().Remove(0);
  OrvoBanners::StatusChangeEvent().Remove(first);
  OrvoBanners::Show();
  Frames(1);
  EXPECT_EQ(got, (std::vector<std::string>{"remover"}));
  EXPECT_EQ(OrvoBanners::StatusChangeEvent().Count(), 1u);
  EXPECT_TRUE(OrvoBanners::StatusChangeEvent().Contains(remover));
}

TEST_F(PublisherSdkTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
  Log::SetConsoleEnabled(false);
  OrvoSdk::Setup();
  int reached = 0;
  // Added first, so the second handler is reached only if the exception does not end the delivery.
  OrvoPromotion::ReadyEvent().Add([](bool) { throw std::runtime_error("boom"); });
  OrvoPromotion::ReadyEvent().Add([&](bool) { ++reached; });
  Frames(1);
  Log::SetConsoleEnabled(true);
  EXPECT_EQ(reached, 1);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "boom"));
}

// The house ads' settings: a 40 x 25 picture, a card, the game's texts.
class HouseAdTest : public PublisherSdkTest {
 protected:
  // The order matters: textures need an engine to be created in, and the pictures must be on disk
  // before they are loaded here or by the SDK.
  void SetUp() override {
    Engine();
    std::filesystem::create_directories(Assets() / "resources" / "textures");
    for (const auto& [name, width, height] : {std::tuple{"picture", 40, 25}, std::tuple{"card", 16, 16}}) {
      Texture2D* texture = New<Texture2D>(width, height, TextureFormat::RGBA32);
      ASSERT_TRUE(SavePNG(*texture, Assets() / "resources" / "textures" / (std::string(name) + ".png")));
    }
    WriteSettings(R"("houseAdTitle": "Lipstick", "houseAdLine": "Shade of the week", "closeButtonSeconds": 1, )"
                  R"("interstitialSeconds": 2, "houseAdPicture": "textures/picture", "houseAdCard": "textures/card")");
    // Loaded by the same paths as in the settings. DrawnIn compares pointers, so it relies on the
    // SDK being given these same texture objects.
    picture_ = Resources::Current().Load<Texture2D>("textures/picture");
    card_ = Resources::Current().Load<Texture2D>("textures/card");
    ASSERT_TRUE(picture_ && card_);
  }
  // The quads drawn now that lie inside `area`, by what they show.
  struct Drawn {
    int picture = 0, card = 0, glyphs = 0;
    bool coversArea = false;  // one plain quad covers all of it
  };
  // Looks at what the overlay would draw at this moment, without running a frame. Quads that stick
  // out of `area` by more than half a pixel are left out, which allows for rounding at the edges.
  // A texture that is neither the picture nor the card counts as a glyph; a plain quad counts only
  // if it fills the area.
  Drawn DrawnIn(Rect area) const {
    Drawn d;
    for (const ScreenQuad& q : ScreenOverlay::Collect()) {
      if (q.rect.XMin() < area.XMin() - 0.5f || q.rect.XMax() > area.XMax() + 0.5f ||
          q.rect.YMin() < area.YMin() - 0.5f || q.rect.YMax() > area.YMax() + 0.5f)
        continue;
      if (q.texture == picture_)
        ++d.picture;
      else if (q.texture == card_)
        ++d.card;
      else if (q.texture != nullptr)
        ++d.glyphs;
      else if (q.rect.width >= area.width - 0.5f && q.rect.height >= area.height - 0.5f)
        d.coversArea = true;
    }
    return d;
  }
  // Dereferences the service straight away, so it is for use once the SDK has been used in this
  // engine; the tests call OrvoSdk::Setup first.
  static PublisherSdkState& State() { return *platform::Engine::Current().FindService<PublisherSdkState>(); }

  const Texture2D* picture_ = nullptr;
  const Texture2D* card_ = nullptr;
};

TEST_F(HouseAdTest, TheBannerIsASlimCardWithThePictureAndTheGamesTexts) {
  OrvoSdk::Setup();
  // The bottom of the 720 px wide screen, where the default banner is 150 * 720 / 1080 = 100 px
  // high.
  const Rect strip{0, 0, 720, 100};
  EXPECT_EQ(DrawnIn(strip).glyphs, 0) << "nothing while the banner is hidden";
  OrvoBanners::Show();
  const Drawn banner = DrawnIn(strip);
  EXPECT_FALSE(banner.coversArea) << "a card inside the strip, not a flat box";
  // A card cut into three by three pieces, so that its corners keep their shape when it is
  // stretched, takes nine quads.
  EXPECT_GE(banner.card, 9) << "rounded";
  EXPECT_EQ(banner.picture, 1);
  // The spaces are left out because they need no quad. That leaves 24 characters, a lower limit
  // that allows for more glyphs.
  EXPECT_GE(banner.glyphs, static_cast<int>(std::string("LipstickShadeoftheweekAD").size()));
  OrvoBanners::Hide();
  EXPECT_EQ(DrawnIn(strip).glyphs, 0);
}

TEST_F(HouseAdTest, AnInterstitialIsACardWithItsPictureAndTitleAndACloseButtonAfterASecondThatEndsIt) {
  OrvoSdk::Setup();
  int continued = 0;
  ASSERT_TRUE(OrvoInterstitials::Show("LevelEnd", [&] { ++continued; }));
  const Rect screen{0, 0, 720, 1280};
  const Drawn shown = DrawnIn(screen);
  EXPECT_TRUE(shown.coversArea) << "the game is shaded";
  EXPECT_EQ(shown.picture, 1);
  EXPECT_GE(shown.glyphs, static_cast<int>(std::string("LipstickShadeoftheweek").size()));
  // An empty rectangle means that there is no button to press yet.
  EXPECT_EQ(FullScreenAdCloseButton(State()).width, 0) << "no close button at first";

  RunSeconds(0.9f);
  // Counted just before the button appears, so the rise after another 0.2 s comes from its cross.
  const int early = DrawnIn(screen).glyphs;
  EXPECT_EQ(FullScreenAdCloseButton(State()).width, 0);
  RunSeconds(0.2f);
  const Rect close = FullScreenAdCloseButton(State());
  ASSERT_GT(close.width, 0) << "the close button after a second";
  EXPECT_GT(DrawnIn(screen).glyphs, early) << "its cross is drawn";
  EXPECT_GT(DrawnIn(close).card, 0) << "a round button";

  // The middle of the button, pressed at about 1.1 s. The ad would last 2 s, so its end in the
  // next frame is due to the press.
  Input::Queue(InputEvent::PointerDown({close.x + close.width / 2, close.y + close.height / 2}));
  Frames(1);
  EXPECT_FALSE(OrvoInterstitials::IsShowing()) << "pressed, it closes before its time";
  EXPECT_EQ(continued, 1);
  EXPECT_FALSE(DrawnIn(screen).coversArea);
}

TEST_F(HouseAdTest, APressBesideTheCloseButtonOrBeforeItShowsLeavesTheAdUp) {
  OrvoSdk::Setup();
  ASSERT_TRUE(OrvoInterstitials::Show("LevelEnd", nullptr));
  RunSeconds(1.1f);
  const Rect close = FullScreenAdCloseButton(State());
  ASSERT_GT(close.width, 0);
  // Four pixels outside the button's corner. A release is tried there first and then a press, each
  // in a frame of its own, and the ad must ignore both.
  Input::Queue(InputEvent::PointerUp({close.x - 4, close.y - 4}));
  Frames(1);
  Input::Queue(InputEvent::PointerDown({close.x - 4, close.y - 4}));
  Frames(1);
  EXPECT_TRUE(OrvoInterstitials::IsShowing());
  // With the 1.1 s and the two frames before it this passes 2 s, so the ad runs out on its own
  // although it has a close button.
  RunSeconds(1.0f);
  EXPECT_FALSE(OrvoInterstitials::IsShowing()) << "it still ends after its 2 s";
}

// Makes its own engine because the device is chosen in the options an engine is built with. The
// fixture's Engine() is not called in these tests, as a second engine beside this one would be
// refused.
class PublisherSdkDeviceTest : public PublisherSdkTest {
 protected:
  void SetUp() override {
    EngineOptions options;
    options.assetsFolder = Assets();
    options.userFolder = UserFolder();
    options.clock = std::make_shared<ManualClock>();
    options.headless = true;
    options.modules = testing_support::SuiteModules();
    options.device = "iphone-x";
    engine_ = std::make_unique<platform::Engine>(options);
  }
  void TearDown() override { engine_.reset(); }

  std::unique_ptr<platform::Engine> engine_;
};

TEST_F(PublisherSdkDeviceTest, TheBannerSitsAtTheBottomOfTheSafeAreaOfANotchedPhone) {
  OrvoSdk::Setup();
  OrvoBanners::Show();
  // 150 px at 1080 px width is 156 px on the 1125 px wide phone, above its 102 px home-indicator band.
  EXPECT_EQ(OrvoBanners::GetHeight(), 156);
  const auto quads = ScreenOverlay::Collect();
  ASSERT_FALSE(quads.empty());
  // Every quad is checked, so all parts of the banner have to lie between 98 and 258.5 px from the
  // bottom.
  for (const ScreenQuad& q : quads) {
    EXPECT_GE(q.rect.YMin(), 102 - 4) << "above the home-indicator band (its shadow a little below the card)";
    EXPECT_LE(q.rect.YMax(), 102 + 156 + 0.5f);
  }
}

}  // namespace
