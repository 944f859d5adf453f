// The WAV decoder: chunks, formats and sample conversion.
#include "fuzz_support.h"

#include "platform/audio/audio.h"

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  fuzzing::Quiet();
  const auto clip = platform::DecodeWav(fuzzing::Bytes(data, size), "fuzz.wav");
  if (clip == nullptr) return 0;
  // Decoded samples are finite and within -1..1.
  for (const float sample : clip->Data())
    if (!(std::fabs(sample) <= 1.0f)) __builtin_trap();
  return 0;
}
