// The game's ads against the debug settings: the interstitial between levels
// due after every N-th finished level, shown when due, skipped when the
// debug settings say so, each decision logged while their debug log is on,
// and no ads at all with the no-ads switch or the run's --no-ads.
#include "game/level_ads.h"
#include "game/game_state.h"

#include "support/engine_fixture.h"

#include "platform/sdk/publisher_sdk.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

class LevelAdsTest : public testing_support::EngineTest {
 protected:
  LevelAdsTest() {
    WriteResource("PublisherSdkSettings.asset.json",
                  R"({"type": "Orvo.PublisherSdkSettings", "interstitialLevelInterval": 1})");
  }

  void WriteDebugSettings(bool enabled, bool skipInterstitial, bool debugLog, bool noAds = false) {
    const auto flag = [](bool on) { return on ? "true" : "false"; };
    WriteResource("debug/debug_settings.asset.json",
                  std::string(R"({"type": "Brenn.Core.DebugSettings", "isEnabled": )") + flag(enabled) +
                      R"(, "moduleDatas": [{"resource": "debug/common_debug_data"}]})");
    WriteResource(
        "debug/common_debug_data.asset.json",
        std::string(R"({"type": "Brenn.Core.CommonDebugData", "settings": {"m_IsSkipInterstitialEnabled": )") +
            flag(skipInterstitial) + R"(, "m_IsDebugLogEnabled": )" + flag(debugLog) + R"(, "m_IsNoAdsEnabled": )" +
            flag(noAds) + "}}");
  }
  // Ends a level; true if an interstitial came before the next stage.
  bool EndLevel() {
    Engine();
    OrvoSdk::Setup();
    Frames(1);
    int loaded = 0;
    LevelAds::BetweenLevels([&] { ++loaded; });
    const bool shown = OrvoInterstitials::IsShowing();
    Frames(130);
    EXPECT_EQ(loaded, 1);
    return shown;
  }
};

TEST_F(LevelAdsTest, ADueInterstitialIsShownWhileTheDebugSettingsAreOff) {
  // The skip switch is on, but with the master switch off it has no effect.
  WriteDebugSettings(false, true, true);
  EXPECT_TRUE(EndLevel());
  EXPECT_FALSE(log_.Contains(LogLevel::Info, "LevelAds:")) << "the debug log is off with the master switch";
}

TEST_F(LevelAdsTest, TheDebugSettingsSkipInterstitialsAndLogTheDecision) {
  WriteDebugSettings(true, true, true);
  EXPECT_FALSE(EndLevel());
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "LevelAds: 1 levels finished, interstitial skipped by the debug settings"));
}

TEST_F(LevelAdsTest, WithoutTheSkipSwitchTheDebugLogTellsTheInterstitialIsDue) {
  WriteDebugSettings(true, false, true);
  EXPECT_TRUE(EndLevel());
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "LevelAds: 1 levels finished, interstitial due"));
}

// No ads at all, by the debug settings' switch or by the run's choice
// (`--no-ads`): neither the banner at a level's start nor interstitials.
TEST_F(LevelAdsTest, TheNoAdsSwitchOrTheRunsChoiceTurnsOffTheBannerAndTheInterstitials) {
  for (const bool bySwitch : {true, false}) {
    SCOPED_TRACE(bySwitch ? "the debug switch" : "--no-ads");
    WriteDebugSettings(bySwitch, false, false, bySwitch);
    RestartEngine();
    GameState::Current().noAds = !bySwitch;
    OrvoSdk::Setup();
    Frames(2);
    LevelAds::OnLevelStart();
    Frames(2);
    EXPECT_FALSE(OrvoBanners::IsShown());
    EXPECT_FALSE(EndLevel());
  }
  WriteDebugSettings(false, false, false, true);  // the switch counts only with the master switch on
  RestartEngine();
  OrvoSdk::Setup();
  Frames(2);
  LevelAds::OnLevelStart();
  Frames(2);
  EXPECT_TRUE(OrvoBanners::IsShown());
}

TEST_F(LevelAdsTest, AnInterstitialIsDueAfterEveryThirdLevelAndNotAfterEveryLevelPastTheThird) {
  Engine();
  PublisherSdkConfig config = OrvoSdk::Config();
  config.interstitialLevelInterval = 3;
  OrvoSdk::Configure(config);
  const bool due[] = {false, false, false, true, false, false, true, false, false, true};  // by levels finished
  for (int finished = 0; finished < 10; ++finished)
    EXPECT_EQ(LevelAds::InterstitialDue(finished), due[finished]) << finished << " levels finished";
}

}  // namespace
