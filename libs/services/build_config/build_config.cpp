/*
 * Loads the settings asset, finds the block for a platform and reads the signing password from the
 * environment. A block takes its passwords when it is constructed, and Transfer leaves them out.
 */
#include "libs/services/build_config/build_config.h"

#include "platform/scene/resources.h"

#include <cstdlib>

LIPSTICK_REGISTER(BuildConfig, "BuildConfig");

// A block made before the variable is set keeps empty passwords, since nothing here reads them
// again later.
MultiPlatformConfig::MultiPlatformConfig(MultiPlatformType platformType)
    : curPlatform(platformType),
      keystorePass(BuildConfig::SigningPassword()),
      keyaliasPass(BuildConfig::SigningPassword()) {}

void MultiPlatformConfig::Transfer(platform::FieldTransfer& t) {
  t.Field("foldout", foldout);
  t.Field("curPlatform", curPlatform);
  t.Field("isSelected", isSelected);
  t.Field("bundleId", bundleId);
  t.Field("bundleVersion", bundleVersion);
  t.Field("bundleVersionCode", bundleVersionCode);
  t.Field("keystoreName", keystoreName);
  t.Field("keyaliasName", keyaliasName);
}

BuildConfig::BuildConfig() : allPlatformItems{MultiPlatformConfig(MultiPlatformType::Android)} {}

BuildConfig* BuildConfig::Instance() {
  if (!instance) instance = platform::Resources::Current().Load<BuildConfig>("BuildConfig");
  return instance.Get();
}

// The result points into allPlatformItems, so adding or removing blocks can invalidate it.
const MultiPlatformConfig* BuildConfig::GetConfig(MultiPlatformType pType) const {
  for (const MultiPlatformConfig& item : allPlatformItems)
    if (item.curPlatform == pType) return &item;
  return nullptr;
}

std::string BuildConfig::SigningPassword() {
  const char* password = std::getenv(kSigningPasswordVariable);
  // getenv returns null for an unset variable, and a std::string must not be built from null.
  return password != nullptr ? password : "";
}

void BuildConfig::Transfer(platform::FieldTransfer& t) { t.Field("allPlatformItems", allPlatformItems); }
