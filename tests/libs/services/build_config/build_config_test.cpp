// The build configuration asset: the block per platform, its loading from
// the resource folder (tried again until there is one), the shipped asset,
// and passwords that come from the packaging step only.
#include "libs/services/build_config/build_config.h"
#include "libs/services/legacy/field_record.h"

#include "support/engine_fixture.h"
#include "support/scoped_environment.h"

#include "platform/storage/storage.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class BuildConfigTest : public testing_support::EngineTest {
 protected:
  // The call is made for its effect and its result is dropped: the engine has to be there before a
  // test creates assets or writes resources.
  BuildConfigTest() { Engine(); }
};

TEST_F(BuildConfigTest, ANewAssetHasOneAndroidBlock) {
  auto* config = DataAsset::CreateInstance<BuildConfig>();
  const MultiPlatformConfig* android = config->GetConfig(MultiPlatformType::Android);
  ASSERT_NE(android, nullptr);
  EXPECT_TRUE(android->foldout);
  EXPECT_FALSE(android->isSelected);
  EXPECT_EQ(android->bundleVersion, "0.0.1");
  EXPECT_EQ(android->bundleVersionCode, 1);
  EXPECT_EQ(config->GetConfig(MultiPlatformType::iOS), nullptr);
  // A block built without a platform is an iOS one, while the block in a new asset is Android, so
  // code that adds blocks has to name the platform it wants.
  EXPECT_EQ(MultiPlatformConfig().curPlatform, MultiPlatformType::iOS);

  config->allPlatformItems.emplace_back(MultiPlatformType::Android);
  config->allPlatformItems.back().bundleId = "second";
  // With two blocks for one platform the first wins. The address is taken afresh because adding an
  // element can move the blocks and leave `android` dangling.
  EXPECT_EQ(config->GetConfig(MultiPlatformType::Android), &config->allPlatformItems.front());
}

TEST_F(BuildConfigTest, InstanceLoadsTheResourceOnceThereIsOne) {
  // The null result must not be remembered: the same accessor has to find the resource once it is
  // written below, and from then on return one and the same object.
  EXPECT_EQ(BuildConfig::Instance(), nullptr);
  // Platform 0 is read as iOS and 1 as Android, as the lookups below show, so renumbering the enum
  // would break existing assets.
  WriteResource("BuildConfig.asset.json", R"({"type": "BuildConfig", "allPlatformItems": [
      {"curPlatform": 0, "bundleId": "com.example.ios"},
      {"curPlatform": 1, "bundleId": "com.example.android", "bundleVersionCode": 7}]})");
  BuildConfig* config = BuildConfig::Instance();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(BuildConfig::Instance(), config);
  EXPECT_EQ(config->GetConfig(MultiPlatformType::iOS)->bundleId, "com.example.ios");
  EXPECT_EQ(config->GetConfig(MultiPlatformType::Android)->bundleVersionCode, 7);
}

TEST_F(BuildConfigTest, PasswordsComeFromThePackagingStepAndAreNeverStored) {
  {
    // The inner scope ends this override before the next one starts. Passwords are read when a
    // block is constructed, so the variable must be set before that.
    testing_support::ScopedVariable unset(BuildConfig::kSigningPasswordVariable, nullptr);
    EXPECT_EQ(MultiPlatformConfig(MultiPlatformType::Android).keystorePass, "");
  }
  testing_support::ScopedVariable password(BuildConfig::kSigningPasswordVariable, "from-ci");
  MultiPlatformConfig config(MultiPlatformType::Android);
  EXPECT_EQ(config.keystorePass, "from-ci");
  EXPECT_EQ(config.keyaliasPass, "from-ci");

  // Not written with the asset, and not taken from one.
  const std::string written = FieldRecord::Of([&config](FieldTransfer& t) { config.Transfer(t); }).ToXml("Block");
  EXPECT_EQ(written.find("from-ci"), std::string::npos);
  WriteResource("BuildConfig.asset.json", R"({"type": "BuildConfig", "allPlatformItems": [
      {"curPlatform": 1, "keystorePass": "in-the-file", "keyaliasPass": "in-the-file"}]})");
  // The file's values are ignored, and the loaded block still carries what the environment gave
  // it.
  EXPECT_EQ(BuildConfig::Instance()->GetConfig(MultiPlatformType::Android)->keystorePass, "from-ci");
}

TEST_F(BuildConfigTest, TheShippedAssetHasBothPlatformsAndNoPassword) {
  const auto shipped = Files::ReadText(std::filesystem::path(LIPSTICK_ASSETS_DIR) / "resources/BuildConfig.asset.json");
  ASSERT_TRUE(shipped);
  // The search is case-sensitive and matches both keystorePass and keyaliasPass, so even an empty
  // password field in the asset fails here.
  EXPECT_EQ(shipped->find("Pass"), std::string::npos);
  WriteResource("BuildConfig.asset.json", *shipped);
  BuildConfig* config = BuildConfig::Instance();
  ASSERT_NE(config, nullptr);
  EXPECT_FALSE(config->GetConfig(MultiPlatformType::Android)->bundleId.empty());
  EXPECT_FALSE(config->GetConfig(MultiPlatformType::iOS)->bundleId.empty());
}

}  // namespace
