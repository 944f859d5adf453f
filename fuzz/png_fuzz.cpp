// The PNG decoder around libspng (the project's limits, formats and row
// order), and the encoder on what it decoded.
#include "fuzz_support.h"

#include "platform/base/object_registry.h"
#include "platform/render/png.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  auto& fuzz = fuzzing::FuzzEngine::Get();
  platform::Texture2D* texture = platform::DecodePNG(fuzzing::Bytes(data, size), "fuzz.png");
  if (texture == nullptr) return 0;
  const auto encoded = platform::EncodeToPNG(*texture);
  platform::Object::DestroyImmediate(texture);
  // What the encoder writes decodes again.
  if (platform::Texture2D* again = platform::DecodePNG(encoded, "fuzz-again.png")) {
    platform::Object::DestroyImmediate(again);
  } else {
    __builtin_trap();
  }
  fuzz.UnloadAll();
  return 0;
}
