// RIFF WAVE files made in memory, for tests that load sounds from a
// resource folder.
#pragma once

#include <cstdint>
#include <vector>

namespace testing_support {

// A file with one format chunk and one data chunk.
inline std::vector<std::uint8_t> Wav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate,
                                     std::uint16_t bits, const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> out;
  auto put = [&out](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  auto tag = [&out](const char* text) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(text[i]));
  };
  const auto blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
  tag("RIFF");
  put(static_cast<std::uint32_t>(36 + data.size()), 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(format, 2);
  put(channels, 2);
  put(rate, 4);
  put(rate * blockAlign, 4);
  put(blockAlign, 2);
  put(bits, 2);
  tag("data");
  put(static_cast<std::uint32_t>(data.size()), 4);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// 16-bit little-endian PCM samples.
inline std::vector<std::uint8_t> Pcm16(const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> out;
  for (const std::int16_t sample : samples) {
    const auto bits = static_cast<std::uint16_t>(sample);
    out.push_back(static_cast<std::uint8_t>(bits));
    out.push_back(static_cast<std::uint8_t>(bits >> 8));
  }
  return out;
}

// A mono 16-bit file at 8 kHz whose every sample is `level` (of full scale).
inline std::vector<std::uint8_t> ConstantWav(float seconds, float level) {
  const auto frames = static_cast<size_t>(seconds * 8000.0f);
  return Wav(1, 1, 8000, 16, Pcm16(std::vector<std::int16_t>(frames, static_cast<std::int16_t>(level * 32768.0f))));
}

}  // namespace testing_support
