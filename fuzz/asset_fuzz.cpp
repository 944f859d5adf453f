// An asset reader of the resource folder: the input is an asset file of
// the kind this target is built for (LIPSTICK_FUZZ_ASSET names it), loaded
// through the resource folder as the game loads it, then unloaded.
#include "fuzz_support.h"

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio.h"
#include "platform/render/material.h"
#include "platform/scene/data_asset.h"

#include <cstdint>
#include <string>

namespace {

struct AssetKind {
  const char* extension;
  const platform::TypeInfo& type;
};

AssetKind Kind() {
  const std::string kind = LIPSTICK_FUZZ_ASSET;
  if (kind == "material") return {".material.json", platform::Material::StaticType()};
  if (kind == "clip") return {".anim.json", platform::AnimationClip::StaticType()};
  if (kind == "controller") return {".controller.json", platform::AnimatorController::StaticType()};
  if (kind == "mixer") return {".mixer.json", platform::AudioMixer::StaticType()};
  return {".asset.json", platform::DataAsset::StaticType()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static const AssetKind kind = Kind();
  auto& fuzz = fuzzing::FuzzEngine::Get();
  fuzz.Write(std::string("resources/fuzz/input") + kind.extension, fuzzing::Bytes(data, size));
  fuzz.Engine().GetResources().Load("fuzz/input", kind.type);
  fuzz.UnloadAll();
  return 0;
}
