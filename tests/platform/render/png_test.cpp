// PNG encoding and hardened decoding, textures from the resource folder, and
// texture requests for "file://" addresses waited on by a routine.
#include "support/engine_fixture.h"

#include "platform/render/png.h"
#include "platform/render/sprite.h"
#include "platform/render/texture_request.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The CRC-32 that PNG chunks carry, worked out bit by bit with the reflected polynomial. The
// register starts as all ones and is inverted at the end, so empty input gives 0. It is written
// out here so that the tests can sign damaged chunks without help from the code under test.
std::uint32_t Crc32(const std::uint8_t* data, size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in only for a set bit, without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// PNG stores its integers with the high byte first. The cast keeps the low eight bits of each
// shift, so 258 is appended as 0, 0, 1, 2.
void PutBigEndian(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Reads four bytes from at, which must all lie inside the vector. Each shifted byte is widened to
// unsigned first, because a byte of 0x80 or more shifted by 24 would not fit a signed int.
std::uint32_t GetBigEndian(const Bytes& bytes, size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
         bytes[at + 3];
}

// Where a chunk's data starts and how long it is.
struct ChunkSpan {
  // An offset from the start of the file, past the chunk's length and type fields. The type
  // therefore begins at data - 4 and the CRC at data + length.
  size_t data = 0;
  size_t length = 0;
};

// Walks the chunks from the end of the 8-byte signature and returns the first of the given type.
// For IHDR, found at 8 with length 13, the data starts at 16 and the next chunk at 33. When there
// is none, the test is marked as failed and an empty span comes back.
ChunkSpan FindChunk(const Bytes& png, const char* type) {
  for (size_t at = 8; at + 12 <= png.size();) {
    const size_t length = GetBigEndian(png, at);
    if (std::memcmp(&png[at + 4], type, 4) == 0) return {at + 8, length};
    // Length, type and CRC take four bytes each, which makes 12 around the data.
    at += 12 + length;
  }
  ADD_FAILURE() << "no " << type << " chunk";
  return {};
}

// Signs a chunk again after its data was changed, so that the decoder gets past the checksum and
// meets the damage itself. The CRC covers the type and the data but not the length, hence the
// start four bytes early. The four old bytes are overwritten in place and the file keeps its size.
void FixCrc(Bytes& png, ChunkSpan chunk) {
  const std::uint32_t crc = Crc32(&png[chunk.data - 4], chunk.length + 4);
  Bytes encoded;
  PutBigEndian(encoded, crc);
  std::copy(encoded.begin(), encoded.end(), png.begin() + static_cast<std::ptrdiff_t>(chunk.data + chunk.length));
}

// A hand-made file: 8-bit RGB rows given top first, stored without
// compression, so the test does not depend on the encoder under test.
Bytes HandMadeRgbPng(std::uint32_t width, const std::vector<Bytes>& rowsTopFirst) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Appends one whole chunk to png. The start is noted after the length has been written, so the
  // CRC covers the type and data only.
  auto chunk = [&png](const char* type, const Bytes& data) {
    PutBigEndian(png, static_cast<std::uint32_t>(data.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    PutBigEndian(png, Crc32(&png[start], data.size() + 4));
  };
  Bytes header;
  PutBigEndian(header, width);
  PutBigEndian(header, static_cast<std::uint32_t>(rowsTopFirst.size()));
  // Bit depth 8, colour type 2 for RGB, then compression, filter and interlace methods of 0. With
  // the two sizes this makes the 13 bytes an IHDR must have.
  header.insert(header.end(), {8, 2, 0, 0, 0});
  chunk("IHDR", header);

  Bytes raw;
  for (const Bytes& row : rowsTopFirst) {
    raw.push_back(0);  // filter: none
    raw.insert(raw.end(), row.begin(), row.end());
  }
  // The Adler-32 checksum that closes a zlib stream, taken over the uncompressed bytes: a is one
  // plus their sum and b is the sum of every a so far. A single zero byte leaves a = 1 and b = 1.
  std::uint32_t a = 1, b = 0;
  for (const std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  // A stored block gives its length in 16 bits, so the rows with their filter bytes must stay
  // within 65535 bytes. The 2 x 2 image used here needs 2 x (1 + 6) = 14.
  const auto length = static_cast<std::uint16_t>(raw.size());
  // Two bytes of zlib header, a byte marking a last and stored block, then the length and its
  // complement with the low byte first. For 14 bytes the last four are 0E 00 F1 FF.
  Bytes zlib = {0x78,
                0x01,
                0x01,
                static_cast<std::uint8_t>(length),
                static_cast<std::uint8_t>(length >> 8),
                static_cast<std::uint8_t>(~length),
                static_cast<std::uint8_t>(~length >> 8)};
  zlib.insert(zlib.end(), raw.begin(), raw.end());
  // Unlike the block length before it, the checksum is stored with the high byte first.
  PutBigEndian(zlib, b << 16 | a);
  chunk("IDAT", zlib);
  chunk("IEND", {});
  return png;
}

// Objects cannot be copied or moved, so the texture comes on the heap.
std::unique_ptr<Texture2D> MakeTexture(int width, int height, TextureFormat format) {
  // Red follows the column, green the row and alpha both, so a swapped axis, flipped row or
  // mixed-up channel shows as a wrong pixel. Pixel (4, 2) is 120, 80, 99, 173. On larger textures
  // the values wrap at 256, which is harmless because the test needs them only to be repeatable.
  auto texture = std::make_unique<Texture2D>(width, height, format);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      texture->SetPixel32(x, y,
                          {static_cast<std::uint8_t>(30 * x), static_cast<std::uint8_t>(40 * y), 99,
                           static_cast<std::uint8_t>(255 - 20 * x - y)});
  return texture;
}

class PngTest : public testing_support::EngineTest {
 protected:
  PngTest() { Engine(); }
};

TEST_F(PngTest, EncodedTexturesDecodeToTheSamePixels) {
  struct Case {
    // The two formats differ for ARGB32 only: PNG stores alpha last, so that texture comes back as
    // RGBA32. The comparison goes through GetPixels32, which hides the byte order.
    TextureFormat written;
    TextureFormat decoded;
  };
  for (const Case c :
       {Case{TextureFormat::RGBA32, TextureFormat::RGBA32}, Case{TextureFormat::RGB24, TextureFormat::RGB24},
        Case{TextureFormat::ARGB32, TextureFormat::RGBA32}})
    for (const PngCompression compression : {PngCompression::Small, PngCompression::Fast}) {
      const auto original = MakeTexture(5, 3, c.written);
      const Bytes png = EncodeToPNG(*original, compression);
      ASSERT_FALSE(png.empty());
      Texture2D* decoded = DecodePNG(png, "round.png");
      ASSERT_NE(decoded, nullptr);
      EXPECT_EQ(decoded->Format(), c.decoded);
      EXPECT_EQ(decoded->Width(), 5);
      EXPECT_EQ(decoded->Height(), 3);
      EXPECT_EQ(decoded->GetPixels32(), original->GetPixels32());
      EXPECT_FALSE(decoded->SurvivesStageLoads()) << "it belongs to the stage";
    }
  // Counted after all six combinations, so a decode that succeeds but still logs an error fails
  // here.
  EXPECT_EQ(log_.Count(LogLevel::Error), 0u);
}

TEST_F(PngTest, TheTopRowOfAFileBecomesTheTopRowOfTheTexture) {
  // Top row red, bottom row blue.
  const Bytes png = HandMadeRgbPng(2, {{255, 0, 0, 255, 0, 0}, {0, 0, 255, 0, 0, 255}});
  Texture2D* texture = DecodePNG(png, "rows.png", true);
  ASSERT_NE(texture, nullptr) << (log_.Entries().empty() ? "" : log_.Entries().back().message);
  EXPECT_EQ(texture->Format(), TextureFormat::RGB24);
  // Row 0 of a texture is its bottom row, while the file starts with the top one. The blue row,
  // given last, must therefore be at y = 0.
  EXPECT_EQ(texture->GetPixel32(0, 0), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(texture->GetPixel32(1, 1), (Color32{255, 0, 0, 255}));
  // A 2 x 2 texture has two levels, itself and one pixel. That pixel averages two reds and two
  // blues, and 510 / 4 = 127.5 rounds to 128 in both channels.
  EXPECT_EQ(texture->MipmapCount(), 2);
  EXPECT_EQ(texture->MipLevel(1).front(), (Color32{128, 0, 128, 255}));

  // And the encoder writes the bottom row last.
  const Bytes encoded = EncodeToPNG(*texture);
  // Had the encoder not turned the rows round again, red would now be at (0, 0).
  Texture2D* again = DecodePNG(encoded, "again.png");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetPixel32(0, 0), (Color32{0, 0, 255, 255}));
}

TEST_F(PngTest, CorruptOrHostileFilesAreRejectedWithAnErrorNamingThem) {
  const Bytes good = EncodeToPNG(*MakeTexture(16, 16, TextureFormat::RGBA32));
  // The undamaged file must decode first. Otherwise the cases below could pass because of a fault
  // that has nothing to do with their damage.
  ASSERT_NE(DecodePNG(good, "good.png"), nullptr);
  struct Case {
    const char* name;
    std::function<void(Bytes&)> damage;
  };
  const std::vector<Case> cases = {
      {"flipped byte in IDAT, CRC left", [](Bytes& png) { png[FindChunk(png, "IDAT").data + 5] ^= 0x40; }},
      {"flipped byte in IDAT, CRC fixed",
       [](Bytes& png) {
         const auto idat = FindChunk(png, "IDAT");
         // With the CRC made right again, the chunk looks intact, and the fault must be noticed
         // while the compressed data is unpacked or its own checksum compared.
         png[idat.data + idat.length / 2] ^= 0x40;
         FixCrc(png, idat);
       }},
      {"broken zlib header",
       [](Bytes& png) {
         const auto idat = FindChunk(png, "IDAT");
         // The low half of the first zlib byte names the method and is 8 for deflate. The flip
         // turns it into 7, which is no known method.
         png[idat.data] ^= 0x0F;
         FixCrc(png, idat);
       }},
      {"truncated", [](Bytes& png) { png.resize(png.size() / 2); }},
      {"no end chunk", [](Bytes& png) { png.resize(png.size() - 12); }},
      {"width above the largest texture",
       [](Bytes& png) {
         const auto ihdr = FindChunk(png, "IHDR");
         // The second of the four width bytes counts in steps of 65 536, which is added to the 16
         // already there.
         png[ihdr.data + 1] = 0x01;  // 65 552 pixels wide
         FixCrc(png, ihdr);
       }},
      {"too many pixels",
       [](Bytes& png) {
         const auto ihdr = FindChunk(png, "IHDR");
         // The header now promises 268 435 456 pixels while the data still holds 16 x 16.
         const std::array<std::uint8_t, 8> size = {0, 0, 0x40, 0, 0, 0, 0x40, 0};  // 16384 x 16384
         std::copy(size.begin(), size.end(), png.begin() + static_cast<std::ptrdiff_t>(ihdr.data));
         FixCrc(png, ihdr);
       }},
      {"not a PNG",
       [](Bytes& png) {
         png = {'h', 'e', 'l', 'l', 'o'};
       }},
      {"empty", [](Bytes& png) { png.clear(); }},
  };
  for (const auto& c : cases) {
    // Cleared for each case, since they share one file name and an earlier error would otherwise
    // satisfy the check below.
    log_.Clear();
    // Each case damages its own copy, so the faults do not add up.
    Bytes png = good;
    c.damage(png);
    EXPECT_EQ(DecodePNG(png, "hostile.png"), nullptr) << c.name;
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "hostile.png")) << c.name;
  }
}

TEST_F(PngTest, SaveAndLoadGoThroughFiles) {
  // The test does not make the "shots" folder itself, so saving has to cope with a folder that may
  // not be there yet.
  const auto file = UserFolder() / "shots" / "photo.png";
  ASSERT_TRUE(SavePNG(*MakeTexture(4, 2, TextureFormat::RGB24), file));
  Texture2D* loaded = LoadPNG(file);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Name(), "photo");
  // The saved texture was a temporary and is gone, so the same pattern is made again to compare
  // with.
  EXPECT_EQ(loaded->GetPixels32(), MakeTexture(4, 2, TextureFormat::RGB24)->GetPixels32());
  EXPECT_EQ(LoadPNG(UserFolder() / "missing.png"), nullptr);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "missing.png"));
}

TEST_F(PngTest, TexturesAndSpritesLoadFromTheResourceFolder) {
  const auto icon = MakeTexture(6, 4, TextureFormat::RGBA32);
  // The file has to be in place before the first Load. The path given to Load leaves out the
  // resource folder and the ending.
  ASSERT_TRUE(SavePNG(*icon, Assets() / "resources" / "ui" / "icon.png"));
  auto& resources = Resources::Current();
  Texture2D* texture = resources.Load<Texture2D>("ui/icon");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Name(), "icon");
  EXPECT_EQ(texture->GetPixels32(), icon->GetPixels32()) << "loaded textures stay readable";
  // A resource outlives a change of stage, unlike the textures that DecodePNG returns, which
  // belong to the stage.
  EXPECT_TRUE(texture->SurvivesStageLoads());

  Sprite* sprite = resources.Load<Sprite>("ui/icon");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->GetTexture(), texture) << "the same cached texture";
  // A sprite loaded from a plain image covers the whole picture and has its pivot in the middle.
  EXPECT_EQ(sprite->GetRect(), (Rect{0, 0, 6, 4}));
  EXPECT_EQ(sprite->Pivot(), (Vector2{0.5f, 0.5f}));
  EXPECT_EQ(resources.Load<Sprite>("ui/none"), nullptr);
}

// Adds nothing of its own. It is there because a routine has to be started on a behaviour.
class RequestHost : public Behaviour {
  LIPSTICK_OBJECT(RequestHost, Behaviour)
};
LIPSTICK_REGISTER(RequestHost, "Tests.RequestHost");

struct Outcome {
  // Stays at -1 until the routine has been resumed, which lets the test tell waiting from
  // finished.
  std::int64_t resumedFrame = -1;
  std::string error;
  Texture2D* texture = nullptr;
};

// The address is taken by value because the routine outlives the call and keeps its own copy. The
// outcome is a reference, so the caller must keep it alive until the routine has finished.
Routine Fetch(std::string url, Outcome& outcome) {
  auto request = TextureRequest::Get(std::move(url));
  // The routine stops here until the request no longer asks to wait. What follows runs in a later
  // frame, and it reads the results before it disposes of the request.
  co_yield request;
  outcome.resumedFrame = Time::FrameCount();
  outcome.error = request->Error();
  outcome.texture = request->GetTexture();
  request->Dispose();
}

TEST_F(PngTest, ARoutineWaitsForATextureRequest) {
  const auto good = UserFolder() / "ZELMORA" / "dish.png";
  ASSERT_TRUE(SavePNG(*MakeTexture(3, 3, TextureFormat::RGBA32), good));
  ASSERT_TRUE(Files::WriteText(UserFolder() / "broken.png", "not a png"));
  struct Case {
    std::string url;
    std::string error;  // a part of the expected error; empty for success
  };
  const std::vector<Case> cases = {
      {"file://" + good.string(), ""},
      {"file://" + (UserFolder() / "absent.png").string(), "absent.png"},
      {"file://" + (UserFolder() / "broken.png").string(), "broken.png"},
      {"https://example.com/dish.png", "unsupported address"},
  };
  auto* host = SceneObject::Create("host")->AddComponent<RequestHost>();
  Frames(1);
  for (const auto& c : cases) {
    Outcome outcome;
    const std::int64_t started = Time::FrameCount();
    host->StartRoutine(Fetch(c.url, outcome));
    EXPECT_EQ(outcome.resumedFrame, -1) << "never within the frame that asked";
    Frames(1);
    // The same frame is expected for success and for failure: asked in frame 5, resumed in frame
    // 6. Even an address that could be refused at once does not report early.
    EXPECT_EQ(outcome.resumedFrame, started + 1) << c.url;
    if (c.error.empty()) {
      EXPECT_EQ(outcome.error, "");
      ASSERT_NE(outcome.texture, nullptr);
      EXPECT_EQ(outcome.texture->GetPixels32(), MakeTexture(3, 3, TextureFormat::RGBA32)->GetPixels32());
      EXPECT_TRUE(IsAlive(outcome.texture)) << "Dispose leaves the texture to its stage";
    } else {
      // Only a part is compared, so the wording around the file name may change.
      EXPECT_NE(outcome.error.find(c.error), std::string::npos) << outcome.error;
      EXPECT_EQ(outcome.texture, nullptr);
    }
  }
}

TEST_F(PngTest, ARequestIsDoneOnlyInALaterFrame) {
  // No file is there, yet the request must not finish early. The failure shows up a frame later as
  // done with an error text, just as a success would.
  auto request = TextureRequest::Get("file:///nowhere/at/all.png");
  EXPECT_FALSE(request->IsDone());
  EXPECT_TRUE(request->KeepWaiting());
  Frames(1);
  EXPECT_TRUE(request->IsDone());
  EXPECT_FALSE(request->KeepWaiting());
  EXPECT_FALSE(request->Error().empty());
}

}  // namespace
