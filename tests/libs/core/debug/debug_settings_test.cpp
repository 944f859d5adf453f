// The debug settings: the master switch, the module lookup by class name,
// the switches of CommonDebugData, and the failures (no asset, no module,
// empty slots).
#include "libs/core/debug/common_debug_data.h"
#include "libs/core/instance_container.h"
#include "support/engine_fixture.h"

#include "platform/storage/storage.h"

#include <string>

using namespace Brenn::Core;
using platform::LogLevel;

namespace Tests::First {
// Writes settings and module assets as JSON, starts the engine, and reads the result through the
// static getters of CommonDebugData. A getter first asks DebugSettings whether the master switch
// is on, and then needs the module, which is taken from InstanceContainer or found through the
// settings' list and bound there. Loaded settings and bound modules stay for the life of an
// engine, so a test that rewrites the files calls RestartEngine before reading again. The log is
// checked along with the values, since a failure should be reported once and not on each read.
class ProbeData;
// Shared by both ProbeData classes; level shows which asset a result came from, 3 for the first
// and 9 for the second.
struct ProbeSettings : ModuleDebugDataRoot::SettingsBase {
  int level = 0;
  void Transfer(platform::FieldTransfer& t) { t.Field("level", level); }
};
// Passes itself to its base, so the static SettingsInstance() works for this class and needs no
// object.
class ProbeData : public ModuleDebugData<ProbeData, ProbeSettings> {
  LIPSTICK_OBJECT(ProbeData, ModuleDebugData<ProbeData, ProbeSettings>)
};
LIPSTICK_REGISTER(ProbeData, "Tests.First.ProbeData");
}  // namespace Tests::First

namespace Tests::Second {
// The same simple name as the first, another class.
class ProbeData : public ModuleDebugData<ProbeData, Tests::First::ProbeSettings> {
  LIPSTICK_OBJECT(ProbeData, ModuleDebugData<ProbeData, Tests::First::ProbeSettings>)
};
// The registered names differ although the simple class names are equal, so JSON can name either
// class without doubt.
LIPSTICK_REGISTER(ProbeData, "Tests.Second.ProbeData");
}  // namespace Tests::Second

namespace Tests {
struct ToolSettings : EditorOnlyDebugDataRoot::SettingsBase {
  bool gizmos = false;
  void Transfer(platform::FieldTransfer& t) { t.Field("gizmos", gizmos); }
};
// Derives from the editor-only base, so its assets are listed under editorOnlyDatas and not under
// moduleDatas.
class ToolData : public EditorOnlyDebugData<ToolData, ToolSettings> {
  LIPSTICK_OBJECT(ToolData, EditorOnlyDebugData<ToolData, ToolSettings>)
};
LIPSTICK_REGISTER(ToolData, "Tests.ToolData");
}  // namespace Tests

namespace {

// Turns on all eight flags and sets a position that differs from the zero default, so a value that
// was not read shows up. The keys must match the names the settings class transfers, mixed styles
// included.
const char* kAllOn = R"({"type": "Brenn.Core.CommonDebugData", "settings": {"godMode": true,
  "m_IsSkipRVPopupEnabled": true, "m_IsFpsHudEnable": true, "m_FPSHudStartPos": [12, -30],
  "m_IsNotificationTestModeEnabled": true, "m_IsSkipInterstitialEnabled": true, "m_IsDebugStoreMode": true,
  "m_IsFlurryLogEnabled": true, "m_IsDebugLogEnabled": true}})";

class DebugSettingsTest : public testing_support::EngineTest {
 protected:
  DebugSettingsTest() {
    AddTestModule([](platform::Engine& e) {
      e.Types().Add<Tests::First::ProbeData, Tests::Second::ProbeData, Tests::ToolData>();
    });
  }
  // Both lists are pasted between the brackets as they are, so a caller passes JSON elements
  // already separated by commas. An empty string gives an empty list.
  void WriteSettings(bool enabled, const std::string& modules, const std::string& editorOnly = "") {
    WriteResource("debug/debug_settings.asset.json",
                  std::string(R"({"type": "Brenn.Core.DebugSettings", "isEnabled": )") + (enabled ? "true" : "false") +
                      R"(, "moduleDatas": [)" + modules + R"(], "editorOnlyDatas": [)" + editorOnly + "]}");
  }
  // Builds a reference to another asset; the path has no ".asset.json" ending, unlike the file
  // name given to WriteResource.
  static std::string Resource(const std::string& path) { return R"({"resource": ")" + path + R"("})"; }

  // Reads the whole state at once so that one comparison covers it. The order is a contract: the
  // flags array in EachSwitchReadsItsOwnFlag and the literal lists of expected values follow it.
  static std::vector<bool> Switches() {
    return {CommonDebugData::InGodMode(),
            CommonDebugData::SkipRVPopupEnabled(),
            CommonDebugData::NotificationTestModeEnabled(),
            CommonDebugData::SkipInterstitialEnabled(),
            CommonDebugData::FpsHUDEable(),
            CommonDebugData::FlurryEnableEnabled(),
            CommonDebugData::DebugStoreMode(),
            CommonDebugData::DebugLogEnabled()};
  }
  static const std::vector<bool> kOff;
  static const std::vector<bool> kOn;
};
// The size must equal the number of getters in Switches(), or each comparison with it fails on
// length alone.
const std::vector<bool> DebugSettingsTest::kOff(8, false);
const std::vector<bool> DebugSettingsTest::kOn(8, true);

TEST_F(DebugSettingsTest, WithoutTheAssetADefaultTurnsEverythingOffAfterOneWarning) {
  Engine();
  // Silences the console while expected messages are logged; log_ still collects them, as the
  // check below needs.
  platform::Log::SetConsoleEnabled(false);
  EXPECT_EQ(Switches(), kOff);
  platform::Log::SetConsoleEnabled(true);
  DebugSettings* settings = DebugSettings::Instance();
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(settings->IsEnabled());
  EXPECT_TRUE(settings->ModuleDatas().empty());
  // Eight getters ran and Instance() was called again, yet there is one warning, so the default
  // object is kept after the first miss.
  EXPECT_EQ(log_.Messages(LogLevel::Warning),
            (std::vector<std::string>{"DebugSettingsSingletonProvider->ProvideSingleton: can NOT load from resource "
                                      "path debug/debug_settings, provide default."}));
}

TEST_F(DebugSettingsTest, TheMasterSwitchOffHidesEveryFlagAndLeavesTheModuleUnread) {
  WriteResource("debug/common.asset.json", kAllOn);
  WriteSettings(false, Resource("debug/common"));
  Engine();
  EXPECT_EQ(Switches(), kOff);
  // Must come before FpsStartPos(), which looks the module up whatever the switch says and leaves
  // it bound.
  EXPECT_EQ(InstanceContainer::Get<CommonDebugData>(), nullptr) << "the module was not looked up";
  EXPECT_EQ(CommonDebugData::FpsStartPos(), (platform::Vector2{12, -30})) << "the position ignores the switch";
  EXPECT_NE(InstanceContainer::Get<CommonDebugData>(), nullptr) << "found through SingletonUtil and bound";
  EXPECT_TRUE(log_.Entries().empty());
}

TEST_F(DebugSettingsTest, TheMasterSwitchOnShowsEachFlagAsAuthored) {
  WriteResource("debug/common.asset.json", kAllOn);
  WriteSettings(true, Resource("debug/common"));
  Engine();
  EXPECT_EQ(Switches(), kOn);
  // The getters ask for the master switch on each read, so changing it takes effect at once
  // although the module is already bound.
  DebugSettings::Instance()->SetIsEnabled(false);
  EXPECT_EQ(Switches(), kOff);

  WriteResource("debug/common.asset.json",
                R"({"type": "Brenn.Core.CommonDebugData", "settings": {"m_IsSkipInterstitialEnabled": true}})");
  WriteSettings(true, Resource("debug/common"));
  // The running engine still holds the earlier assets; the restart makes it read the rewritten
  // files. Flags left out of the JSON come back false, and the position comes back as zero.
  RestartEngine();
  EXPECT_EQ(Switches(), (std::vector<bool>{false, false, false, true, false, false, false, false}));
  EXPECT_EQ(CommonDebugData::FpsStartPos(), platform::Vector2{});
}

TEST_F(DebugSettingsTest, EachSwitchReadsItsOwnFlag) {
  const char* const flags[] = {"godMode",
                               "m_IsSkipRVPopupEnabled",
                               "m_IsNotificationTestModeEnabled",
                               "m_IsSkipInterstitialEnabled",
                               "m_IsFpsHudEnable",
                               "m_IsFlurryLogEnabled",
                               "m_IsDebugStoreMode",
                               "m_IsDebugLogEnabled"};  // in the order of Switches()
  // Sets a single flag per round and expects just that getter to be true. This catches two getters
  // reading the same flag, which the test with everything on can't see.
  for (size_t i = 0; i < std::size(flags); ++i) {
    SCOPED_TRACE(flags[i]);
    WriteResource("debug/common.asset.json",
                  std::string(R"({"type": "Brenn.Core.CommonDebugData", "settings": {")") + flags[i] + R"(": true}})");
    WriteSettings(true, Resource("debug/common"));
    RestartEngine();
    std::vector<bool> expected(std::size(flags), false);
    expected[i] = true;
    EXPECT_EQ(Switches(), expected);
  }
}

TEST_F(DebugSettingsTest, AMissingModuleReadsFalseAndIsReportedOnce) {
  WriteSettings(true, "");
  Engine();
  platform::Log::SetConsoleEnabled(false);
  // Three rounds make 24 reads, and the position adds one more, but a single error is expected for
  // them all.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Switches(), kOff);
  EXPECT_EQ(CommonDebugData::FpsStartPos(), platform::Vector2{});
  platform::Log::SetConsoleEnabled(true);
  EXPECT_EQ(log_.Messages(LogLevel::Error),
            (std::vector<std::string>{"SingletonUtil->Create: can NOT create singleton [CommonDebugData] by provider "
                                      "[ModuleDebugDataProvider<CommonDebugData>]"}));
}

TEST_F(DebugSettingsTest, AModuleBoundAfterAMissIsFoundByTheNextRead) {
  WriteResource("debug/common.asset.json", kAllOn);
  WriteSettings(true, "");
  Engine();
  platform::Log::SetConsoleEnabled(false);
  // Makes the first lookup fail on purpose. The miss silences later reports but must not be final,
  // as the getters have to find the module bound below.
  EXPECT_EQ(Switches(), kOff);
  platform::Log::SetConsoleEnabled(true);
  auto* module = platform::Resources::Current().Load<CommonDebugData>("debug/common");
  ASSERT_NE(module, nullptr);
  // Binding goes straight to the container, so the empty moduleDatas list plays no part in the
  // reads that follow.
  InstanceContainer::Bind(module);
  EXPECT_EQ(Switches(), kOn);
  EXPECT_EQ(CommonDebugData::FpsStartPos(), (platform::Vector2{12, -30}));
  EXPECT_EQ(log_.Count(LogLevel::Error), 1u) << "the miss was reported once";
}

TEST_F(DebugSettingsTest, EmptySlotsAreSkippedWithAWarningAndTheFirstOfAClassWins) {
  WriteResource("debug/common.asset.json", kAllOn);
  WriteResource("debug/quiet.asset.json", R"({"type": "Brenn.Core.CommonDebugData"})");
  // Slot 0 is empty, slot 1 has every flag on, and slot 2 names no settings and so has them all
  // off. Reading all on therefore proves that slot 1 won.
  WriteSettings(true, "null, " + Resource("debug/common") + ", " + Resource("debug/quiet"));
  Engine();
  EXPECT_EQ(Switches(), kOn) << "the first CommonDebugData in the list";
  EXPECT_EQ(Switches(), kOn);
  // Still one warning after two rounds of reads, as the list is gone through once.
  EXPECT_EQ(log_.Messages(LogLevel::Warning),
            (std::vector<std::string>{"DebugSettings->Build: slot [0] of moduleDatas is empty, skipped"}));
}

TEST_F(DebugSettingsTest, TheLookupMatchesTheClassNotJustItsNameAndIsBuiltOnce) {
  WriteResource("debug/probe.asset.json", R"({"type": "Tests.First.ProbeData", "settings": {"level": 3}})");
  WriteResource("debug/other.asset.json", R"({"type": "Tests.Second.ProbeData", "settings": {"level": 9}})");
  WriteResource("debug/common.asset.json", kAllOn);
  // Lists the first probe alone; the other two assets exist as files but are not in the list yet.
  WriteSettings(true, Resource("debug/probe"));
  Engine();
  DebugSettings* settings = DebugSettings::Instance();
  // This first lookup builds the table, so it has to run before the modules are added below.
  ASSERT_NE(settings->GetModuleData<Tests::First::ProbeData>(), nullptr);
  EXPECT_EQ(Tests::First::ProbeData::SettingsInstance()->level, 3);
  EXPECT_EQ(settings->GetModuleData<Tests::Second::ProbeData>(), nullptr) << "same simple name, another class";

  // Adding to the list changes the vector but not the table already built from it. Both classes
  // added here therefore stay unknown to GetModuleData.
  settings->ModuleDatas().push_back(platform::Resources::Current().Load<ModuleDebugDataRoot>("debug/other"));
  settings->ModuleDatas().push_back(platform::Resources::Current().Load<ModuleDebugDataRoot>("debug/common"));
  EXPECT_EQ(settings->GetModuleData<CommonDebugData>(), nullptr) << "a class listed after the lookup was built";
  platform::Log::SetConsoleEnabled(false);
  EXPECT_EQ(Tests::Second::ProbeData::SettingsInstance(), nullptr) << "added after the first lookup: not seen";
  platform::Log::SetConsoleEnabled(true);
}

TEST_F(DebugSettingsTest, EditorOnlyDataIsFoundInItsOwnList) {
  WriteResource("debug/tools.asset.json", R"({"type": "Tests.ToolData", "settings": {"gizmos": true}})");
  // The master switch is off, yet the tool settings are found below: SettingsInstance() doesn't
  // depend on it.
  WriteSettings(false, "", Resource("debug/tools"));
  Engine();
  ASSERT_NE(Tests::ToolData::SettingsInstance(), nullptr);
  EXPECT_TRUE(Tests::ToolData::SettingsInstance()->gizmos);
  EXPECT_EQ(DebugSettings::Instance()->GetModuleData<CommonDebugData>(), nullptr);
}

TEST_F(DebugSettingsTest, TheShippedAssetLoadsWithItsModule) {
  // Copies the shipped files to the same relative paths in the test's resources, so the reference
  // from the settings to the module resolves as it does in the real tree.
  for (const char* file : {"debug/debug_settings.asset.json", "debug/common_debug_data.asset.json"})
    WriteResource(file, *platform::Files::ReadText(std::filesystem::path(LIPSTICK_ASSETS_DIR) / "resources" / file));
  Engine();
  DebugSettings* settings = DebugSettings::Instance();
  ASSERT_EQ(settings->ModuleDatas().size(), 1u);
  EXPECT_NE(settings->GetModuleData<CommonDebugData>(), nullptr);
  // An empty log means that no default was provided and no slot was skipped.
  EXPECT_TRUE(log_.Entries().empty());
}

}  // namespace
