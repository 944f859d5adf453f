// Audio clips and their WAV decoder, and the resource loader for ".wav".
#include "platform/audio/audio.h"

#include "platform/base/log.h"
#include "platform/scene/clone.h"
#include "platform/scene/resources.h"
#include "platform/storage/storage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>

namespace platform {

LIPSTICK_REGISTER(AudioClip, "AudioClip");

// Any channel count other than 2 is stored as mono, so channels_ is always 1 or 2 and Samples can
// divide by it.
AudioClip::AudioClip(std::vector<float> interleaved, int channels, int frequency)
    : samples_(std::make_shared<std::vector<float>>(std::move(interleaved))),
      channels_(channels == 2 ? 2 : 1),
      frequency_(std::clamp(frequency, kMinFrequency, kMaxFrequency)) {}

// Counts frames, not floats: 88200 stereo floats are 44100 samples, which Length turns into 1
// second at 44100 Hz.
int AudioClip::Samples() const { return static_cast<int>(samples_->size() / static_cast<size_t>(channels_)); }

float AudioClip::Length() const { return static_cast<float>(Samples()) / static_cast<float>(frequency_); }

// Uses capacity, so memory reserved but not filled is counted too.
size_t AudioClip::MemorySize() const { return Object::MemorySize() + samples_->capacity() * sizeof(float); }

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// Files above this are refused before they are read.
constexpr std::uintmax_t kMaxFileBytes = 256u << 20;

// Building the value from bytes works at any alignment and host byte order: 0x44 0xAC gives
// 0xAC44, which is 44100.
std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t Read32(const std::uint8_t* p) {
  // The casts come before the shifts because a plain byte is promoted to int, where a top byte of
  // 128 or more would reach the sign bit.
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
// The array type admits only four-character literals plus their terminator, which is not compared.
// Four bytes must be readable at p.
bool Tag(const std::uint8_t* p, const char (&tag)[5]) { return std::memcmp(p, tag, 4) == 0; }

struct WavFormat {
  std::uint16_t tag = 0;
  int channels = 0;
  int frequency = 0;
  int bits = 0;
  int blockAlign = 0;
};

// The format chunk's fields, or why they cannot be played.
std::optional<WavFormat> ReadFormat(std::span<const std::uint8_t> chunk, std::string& error) {
  if (chunk.size() < 16) {
    error = "the format chunk is too short";
    return std::nullopt;
  }
  WavFormat format;
  format.tag = Read16(&chunk[0]);
  format.channels = Read16(&chunk[2]);
  const std::uint32_t frequency = Read32(&chunk[4]);
  format.blockAlign = Read16(&chunk[12]);
  format.bits = Read16(&chunk[14]);
  if (format.tag == kFormatExtensible) {
    if (chunk.size() < 40) {
      error = "the extensible format chunk is too short";
      return std::nullopt;
    }
    format.tag = Read16(&chunk[24]);  // the sub-format GUID starts with the plain tag
  }
  // After this check 32 bits can only mean float, which lets DecodeSample choose by bit count
  // alone.
  const bool pcm = format.tag == kFormatPcm && (format.bits == 8 || format.bits == 16 || format.bits == 24);
  const bool floats = format.tag == kFormatFloat && format.bits == 32;
  if (!pcm && !floats) {
    error = fmt::format("format {} with {} bits is not supported (PCM 8/16/24 or float 32)", format.tag, format.bits);
    return std::nullopt;
  }
  if (format.channels != 1 && format.channels != 2) {
    error = fmt::format("{} channels are not supported (mono or stereo)", format.channels);
    return std::nullopt;
  }
  // Tested while still unsigned, so a huge rate is refused here instead of turning negative in the
  // cast to int.
  if (frequency < AudioClip::kMinFrequency || frequency > AudioClip::kMaxFrequency) {
    error = fmt::format("a sample rate of {} Hz is not supported", frequency);
    return std::nullopt;
  }
  format.frequency = static_cast<int>(frequency);
  // Stereo at 24 bits must give 2 * 24 / 8 = 6. A match also proves the block size is not zero,
  // and the decoder divides by it.
  if (format.blockAlign != format.channels * format.bits / 8) {
    error = fmt::format("the block size {} does not fit {} channels of {} bits", format.blockAlign, format.channels,
                        format.bits);
    return std::nullopt;
  }
  return format;
}

// Reads bits / 8 bytes at p and returns a value from -1 to 1. The format must have passed
// ReadFormat.
float DecodeSample(const std::uint8_t* p, const WavFormat& format) {
  switch (format.bits) {
    // 8-bit samples are unsigned with silence at 128: 0 becomes -1 and 255 about 0.992.
    case 8: return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    case 16: return static_cast<float>(static_cast<std::int16_t>(Read16(p))) / 32768.0f;
    case 24: {
      // Sign-extend the 24-bit value through the top of a 32-bit word.
      const auto word =
          static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 | static_cast<std::uint32_t>(p[1]) << 16 |
                                    static_cast<std::uint32_t>(p[2]) << 24);
      // The low byte of word is zero, so the division is exact and keeps the sign: bytes FF FF FF
      // make -256, then -1, the smallest step below silence.
      return static_cast<float>(word / 256) / 8388608.0f;
    }
    default: {
      float value;
      std::memcpy(&value, p, sizeof value);
      // NaN and infinities become silence; clamp alone would let NaN through into the mix.
      return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    }
  }
}

// Walks the chunks in file order, skipping unknown ones, and returns at the first data chunk.
// Every null return leaves its reason in error.
std::shared_ptr<AudioClip> DecodeWavChecked(std::span<const std::uint8_t> bytes, std::string& error) {
  if (bytes.size() < 12 || !Tag(&bytes[0], "RIFF") || !Tag(&bytes[8], "WAVE")) {
    error = "not a RIFF WAVE file";
    return nullptr;
  }
  std::optional<WavFormat> format;
  size_t offset = 12;
  while (offset + 8 <= bytes.size()) {
    const std::uint8_t* header = &bytes[offset];
    const std::uint32_t size = Read32(header + 4);
    offset += 8;
    // Compared with the bytes left rather than by adding size to offset, a sum that could wrap
    // where size_t has 32 bits. The loop condition keeps the subtraction from going below zero.
    if (size > bytes.size() - offset) {
      error = fmt::format("chunk \"{}\" of {} bytes runs past the end of the file",
                          std::string(reinterpret_cast<const char*>(header), 4), size);
      return nullptr;
    }
    const auto chunk = bytes.subspan(offset, size);
    if (Tag(header, "fmt ")) {
      format = ReadFormat(chunk, error);
      if (!format) return nullptr;
    } else if (Tag(header, "data")) {
      if (!format) {
        error = "the data chunk comes before the format chunk";
        return nullptr;
      }
      const size_t frames = chunk.size() / static_cast<size_t>(format->blockAlign);  // a partial frame is dropped
      // Checked before the sample vector is allocated. The limit is a duration, so the frames
      // allowed grow with the sample rate.
      if (frames > static_cast<size_t>(format->frequency) * AudioClip::kMaxSeconds) {
        error = fmt::format("{} sample frames are longer than {} seconds", frames, AudioClip::kMaxSeconds);
        return nullptr;
      }
      const size_t bytesPerSample = static_cast<size_t>(format->bits / 8);
      std::vector<float> samples(frames * static_cast<size_t>(format->channels));
      // Here i counts single samples, channels interleaved. Ten bytes of 16-bit stereo hold 10 / 4
      // = 2 frames, so 4 samples are read and the last two bytes are left alone.
      for (size_t i = 0; i < samples.size(); ++i) samples[i] = DecodeSample(&chunk[i * bytesPerSample], *format);
      return std::make_shared<AudioClip>(std::move(samples), format->channels, format->frequency);
    }
    // A chunk of 5 bytes advances by 6. If the file ends without the padding byte, offset lands
    // one past the end and the loop stops.
    offset += size + (size & 1u);  // chunks are padded to an even size
  }
  error = format ? "there is no data chunk" : "there is no format chunk";
  return nullptr;
}

}  // namespace

// Logs the decoder's reason together with the name of the source, so callers need only test for
// null.
std::shared_ptr<AudioClip> DecodeWav(std::span<const std::uint8_t> bytes, std::string_view where) {
  std::string error;
  auto clip = DecodeWavChecked(bytes, error);
  if (!clip) Log::Error("{}: {}", where, error);
  return clip;
}

std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file) {
  const auto bytes = Files::ReadBytes(file, kMaxFileBytes);
  if (!bytes) {
    Log::Error("{}: cannot read the sound file", file.string());
    return nullptr;
  }
  return DecodeWav(*bytes, file.string());
}

}  // namespace platform
