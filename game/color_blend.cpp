/*
 * Mixes two colours channel by channel and returns an opaque result.
 */
#include "game/color_blend.h"

#include <algorithm>
#include <cstdint>

platform::Color32 ColorBlend::Blend(platform::Color32 a, platform::Color32 b, float proportion) {
  // The share of b, in double precision as the mix is computed.
  const double x = static_cast<double>(proportion) * -0.01 + 1.0;
  auto channel = [x](std::uint8_t ca, std::uint8_t cb) -> std::uint8_t {
    // At proportion 75, x is 0.25: 200 into 100 gives 200 - 25 = 175, brightened to 210. A mixed
    // value of 213 or more ends at 255.
    const double v = ca - x * (static_cast<int>(ca) - static_cast<int>(cb));
    const auto mixed = static_cast<std::uint8_t>(static_cast<std::int32_t>(v) & 0xFF);
    const float brightened = std::clamp(static_cast<float>(mixed) * 1.2f, 0.0f, 255.0f);
    return static_cast<std::uint8_t>(brightened);
  };
  return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), 255};
}
