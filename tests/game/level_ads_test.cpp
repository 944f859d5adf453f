// The game's interstitial between levels: due after every N-th finished
// level, shown when due, skipped when the debug settings say so, and each
// decision logged while their debug log is on.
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

  void WriteDebugSettings(bool enabled, bool skipInterstitial, bool debugLog) {
    const auto flag = [](bool on) { return on ? "true" : "false"; };
    WriteResource("debug/debug_settings.asset.json",
                  std::string(R"({"type": "Brenn.Core.DebugSettings", "isEnabled": )") + flag(enabled) +
                      R"(, "moduleDatas": [{"resource": "debug/common_debug_data"}]})");
    WriteResource(
        "debug/common_debug_data.asset.json",
        std::string(R"({"type": "Brenn.Core.CommonDebugData", "settings": {"m_IsSkipInterstitialEnabled": )") +
            flag(skipInterstitial) + R"(, "m_IsDebugLogEnabled": )" + flag(debugLog) + "}}");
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
