// What a player sees stays what it was: the screens of the first three
// levels (the start, a tool's drag, the lips, the result, the palette
// brush's drag), played by the demo's player at 720 x 1280, against
// reference pictures drawn before the renderer was made cheaper (pictures/).
// Cheaper drawing may move a pixel's channels a little (lighting worked out
// at the vertices, say), never change what is drawn where.
#include "app/demo.h"

#include "game/level_ui.h"

#include "platform/render/png.h"
#include "platform/render/texture.h"
#include "platform/scene/engine.h"
#include "platform/scene/stages.h"

#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A pixel matches when each channel is within kClose of the reference's; at
// least kMatchingShare of the pixels must, and none may be further than kFar.
constexpr int kClose = 6;
constexpr double kMatchingShare = 0.995;
constexpr int kFar = 64;

struct Difference {
  double matchingShare = 0;
  int largest = 0;  // the largest channel difference
};

Difference Compare(const platform::Texture2D& picture, const platform::Texture2D& reference) {
  Difference difference;
  size_t matching = 0;
  const auto a = picture.GetPixels32();
  const auto b = reference.GetPixels32();
  for (size_t i = 0; i < a.size(); ++i) {
    const int channel = std::max({std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b)});
    difference.largest = std::max(difference.largest, channel);
    matching += channel <= kClose ? 1 : 0;
  }
  difference.matchingShare = static_cast<double>(matching) / static_cast<double>(a.size());
  return difference;
}

TEST(PictureTest, TheFirstLevelsScreensMatchTheirReferencePictures) {
  testing_support::UseHeadlessDrivers();
  const auto root = testing_support::MakeTempFolder("lipstick-pictures");
  {
    platform::EngineOptions options = testing_support::GameEngineOptions(root / "user");
    platform::Engine engine(options);
    engine.GetStages().Load(0);
    for (int level = 1; level <= 3; ++level) {
      app::DemoLevelReport report;
      ASSERT_TRUE(app::PlayLevel(engine, report, {}, root));
      platform::Object::Destroy(report.photoTexture);
    }
    const std::filesystem::path references = LIPSTICK_SOURCE_DIR "/tests/app/pictures";
    for (const char* name :
         {"level-1-start", "level-1-drag", "level-1-lips", "level-1-result", "level-3-drag", "level-3-result"}) {
      SCOPED_TRACE(name);
      platform::Texture2D* reference = platform::LoadPNG(references / (std::string(name) + ".png"));
      platform::Texture2D* picture = platform::LoadPNG(root / (std::string(name) + ".png"));
      ASSERT_TRUE(reference != nullptr && picture != nullptr);
      ASSERT_EQ(picture->Width(), reference->Width());
      ASSERT_EQ(picture->Height(), reference->Height());
      const Difference difference = Compare(*picture, *reference);
      std::printf("%s: %.3f %% of the pixels within %d, largest difference %d\n", name, 100 * difference.matchingShare,
                  kClose, difference.largest);
      EXPECT_GE(difference.matchingShare, kMatchingShare);
      EXPECT_LE(difference.largest, kFar);
    }
  }
  std::filesystem::remove_all(root);
}

}  // namespace
