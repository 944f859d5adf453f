// The headless demo draws only the frames it reads (the result photos are
// drawn on their own); drawn every frame, as a window is, it plays the same
// game: the same report and the same photo files, byte for byte. Its screens
// are named by their level, a lost one's too. Recorded, its play replays to
// the same seven results.
#include "app/demo.h"
#include "app/recording.h"

#include "platform/storage/storage.h"

#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A small screen, so that drawing every frame stays quick (the photos are 130 x 130).
app::AppOptions SmallDemo(const std::filesystem::path& root) {
  app::AppOptions options;
  options.screenWidth = 180;
  options.screenHeight = 320;
  options.assetsFolder = LIPSTICK_ASSETS_DIR;
  options.userFolder = root / "user";
  return options;
}

TEST(DemoTest, DrawingOnlyTheFramesItReadsChangesNeitherTheReportNorThePhotos) {
  testing_support::UseHeadlessDrivers();
  const auto root = testing_support::MakeTempFolder("lipstick-demo");
  app::AppOptions options = SmallDemo(root);
  options.out = root / "drawn-when-read";
  options.screens = true;
  ASSERT_EQ(app::RunDemo(options), 0);
  // The lost level's screens are named by that level (the first, where the seven wins lead back to).
  EXPECT_TRUE(std::filesystem::exists(root / "drawn-when-read" / "screens" / "level-1-lost-result.png"));
  EXPECT_FALSE(std::filesystem::exists(root / "drawn-when-read" / "screens" / "level-0-result.png"));
  options.screens = false;
  options.out = root / "drawn-every-frame";
  options.drawEveryFrame = true;
  ASSERT_EQ(app::RunDemo(options), 0);

  std::vector<std::string> files{"report.json"};
  for (int level = 1; level <= 7; ++level) files.push_back("level-" + std::to_string(level) + ".png");
  for (const std::string& file : files) {
    const auto read = platform::Files::ReadBytes(root / "drawn-when-read" / file);
    const auto drawn = platform::Files::ReadBytes(root / "drawn-every-frame" / file);
    ASSERT_TRUE(read && drawn) << file;
    EXPECT_EQ(*read, *drawn) << file;
  }
  std::filesystem::remove_all(root);
}

TEST(DemoTest, ARecordedDemoReplaysToItsSevenResults) {
  testing_support::UseHeadlessDrivers();
  const auto root = testing_support::MakeTempFolder("lipstick-demo-record");
  app::AppOptions options = SmallDemo(root);
  options.out = root / "demo";
  options.record = root / "demo.recording.json";
  ASSERT_EQ(app::RunDemo(options), 0);
  const auto recording = app::Recording::Load(options.record);
  ASSERT_TRUE(recording);
  EXPECT_EQ(recording->screenWidth, 180);
  ASSERT_EQ(recording->photos.size(), 7u);
  for (int level = 1; level <= 7; ++level) {
    EXPECT_EQ(recording->photos[level - 1].level, level);
    EXPECT_GT(recording->photos[level - 1].score, 90) << "level " << level << ": the demo wins";
  }

  app::AppOptions replay = options;
  replay.recording = options.record;
  replay.out = root / "replayed";
  EXPECT_EQ(app::RunReplay(replay), 0);
  std::filesystem::remove_all(root);
}

}  // namespace
