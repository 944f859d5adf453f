// Packaging settings per target platform: bundle identifier and version,
// signing keystore and key alias. A data asset at "BuildConfig" in the
// resource folder; the running game does not read it, build tooling does.
//
// The signing passwords are never stored: not in the source, not in the
// asset (they are neither read from nor written to it). Both come from the
// environment variable LIPSTICK_SIGNING_PASSWORD, which the packaging step
// sets; without it they are empty.
#pragma once

#include "platform/scene/data_asset.h"

#include <cstdint>
#include <string>
#include <vector>

enum class MultiPlatformType : std::int32_t { iOS = 0, Android = 1 };

struct MultiPlatformConfig {
  MultiPlatformConfig() : MultiPlatformConfig(MultiPlatformType::iOS) {}
  explicit MultiPlatformConfig(MultiPlatformType platformType);

  bool foldout = true;
  MultiPlatformType curPlatform = MultiPlatformType::iOS;
  bool isSelected = false;
  std::string bundleId;
  std::string bundleVersion = "0.0.1";
  std::int32_t bundleVersionCode = 1;
  std::string keystoreName;
  std::string keystorePass;
  std::string keyaliasName;
  std::string keyaliasPass;

  // Every field but the two passwords.
  void Transfer(platform::FieldTransfer& t);
};

class BuildConfig : public platform::DataAsset {
  LIPSTICK_OBJECT(BuildConfig, platform::DataAsset)

 public:
  // The environment variable that supplies the signing password.
  static constexpr const char* kSigningPasswordVariable = "LIPSTICK_SIGNING_PASSWORD";

  // A new asset holds one block, for Android.
  BuildConfig();

  std::vector<MultiPlatformConfig> allPlatformItems;

  // The asset "BuildConfig", loaded on first use and cached; nullptr when the
  // resource folder has none (tried again on the next read).
  static BuildConfig* Instance();
  // The first block for the platform, or nullptr.
  const MultiPlatformConfig* GetConfig(MultiPlatformType pType) const;

  // The password the packaging step supplied; empty when none.
  static std::string SigningPassword();

  void Transfer(platform::FieldTransfer& t) override;

 private:
  static inline platform::Ref<BuildConfig> instance;
};
