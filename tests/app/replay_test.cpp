// Record and replay: a scripted play is recorded with its frames, input and
// results (level, score, photo hash), and a headless replay of the file
// shows the same results and the same photos bit for bit, and says so in its
// report; a result that differs fails the replay; a damaged recording is
// refused, naming the place.
#include "app/demo.h"
#include "app/recording.h"

#include "game/level_ui.h"

#include "platform/scene/engine.h"
#include "platform/scene/stages.h"
#include "platform/storage/storage.h"

#include "support/damaged_assets.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>

namespace {

// Records a scripted level, saves it, loads it back and replays it, comparing each step with the
// one before. The fixture gives both tests an asset copy, a user folder and a captured log, and
// the replay writes its report and photos to a folder of its own under that user folder. RunReplay
// answers 0 when the results agree and 1 both for a differing result and for a refused file, so
// the tests also read the report or the log to tell which it was.
class ReplayTest : public ::testing::Test {
 protected:
  // The console switch is shared by the whole process, so the destructor turns it back on for the
  // tests that follow.
  ReplayTest() { platform::Log::SetConsoleEnabled(false); }
  ~ReplayTest() override { platform::Log::SetConsoleEnabled(true); }

  // Sets no screen size, since the recording carries its own.
  app::AppOptions ReplayOptions(const std::filesystem::path& file) const {
    app::AppOptions options;
    options.assetsFolder = assets_.Folder();
    options.userFolder = assets_.UserFolder();
    options.recording = file;
    options.out = assets_.UserFolder() / "replayed";
    return options;
  }

  testing_support::DamagedAssets assets_;  // an undamaged copy
  platform::LogCapture log_;
};

TEST_F(ReplayTest, AScriptedPlayReplayedHeadlessShowsTheSamePhotosBitForBit) {
  const auto file = assets_.UserFolder() / "level1.recording.json";
  const auto shown = assets_.UserFolder() / "shown.png";
  // Shared with the recording inside the engine, and still read here after that engine is gone.
  auto recording = std::make_shared<app::Recording>();
  app::DemoLevelReport report;
  {
    const auto engine = assets_.MakeEngine();
    recording->screenWidth = 180;
    recording->screenHeight = 320;
    recording->level = 1;
    engine->GetStages().Load(0);
    // Attached after the stage is loaded and before the play begins, so the frames start where a
    // replay of level 1 starts.
    app::RecordFrames(*engine, recording);
    ASSERT_TRUE(app::PlayLevel(*engine, report, shown));
    // Stage 0 is level 1, so a win leads on to Level2.
    ASSERT_EQ(engine->GetStages().ActiveName(), "Level2");
  }
  ASSERT_EQ(recording->photos.size(), 1u);
  EXPECT_EQ(recording->photos[0].level, 1);
  EXPECT_EQ(recording->photos[0].score, report.score);
  ASSERT_GT(recording->frames.size(), 100u);
  // The hash goes into the test's own report only; no fixed value is expected of it.
  RecordProperty("photoHash", recording->photos[0].hash);
  ASSERT_TRUE(recording->Save(file));

  const auto read = app::Recording::Load(file);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->frames.size(), recording->frames.size());
  size_t events = 0;
  for (size_t i = 0; i < read->frames.size(); ++i) {
    const auto& a = recording->frames[i];
    const auto& b = read->frames[i];
    // Compared exactly, not nearly: a delta such as 1/60 has no short decimal form, and a digit
    // lost in the file would let the replay drift from the play.
    ASSERT_EQ(a.delta, b.delta) << "frame " << i;
    ASSERT_EQ(a.realtime, b.realtime) << "frame " << i;
    // Must stop the test on a mismatch, because the loop below indexes both lists by the first
    // one's size.
    ASSERT_EQ(a.events.size(), b.events.size()) << "frame " << i;
    for (size_t e = 0; e < a.events.size(); ++e) {
      EXPECT_EQ(a.events[e].kind, b.events[e].kind);
      EXPECT_EQ(a.events[e].position, b.events[e].position);
    }
    events += a.events.size();
  }
  // Keeps the comparison above from passing on frames that hold no input.
  EXPECT_GT(events, 20u) << "the play dragged tools and pressed the finish button";

  EXPECT_EQ(read->photos[0].score, report.score);

  // Reads the report afresh at each call, since the second replay writes to the same path; a
  // report that cannot be read gives a null value.
  const auto verdict = [this] {
    const auto text = platform::Files::ReadText(assets_.UserFolder() / "replayed" / "replay.json");
    return text ? nlohmann::json::parse(*text) : nlohmann::json();
  };
  EXPECT_EQ(app::RunReplay(ReplayOptions(file)), 0);
  const auto replayed = platform::Files::ReadBytes(assets_.UserFolder() / "replayed" / "photo-1.png");
  // Two unreadable files would compare equal below, so the replayed photo must be there first.
  ASSERT_TRUE(replayed);
  EXPECT_EQ(replayed, platform::Files::ReadBytes(shown)) << "the same photo, bit for bit";
  const nlohmann::json same = verdict();
  ASSERT_EQ(same["results"].size(), 1u);
  EXPECT_EQ(same["results"][0]["replayed"]["score"], report.score);
  EXPECT_EQ(same["results"][0]["replayed"]["level"], 1);
  EXPECT_TRUE(same["sameResults"]);
  EXPECT_TRUE(same["samePhotos"]);

  // A recording whose score is not the game's fails, whatever its photo.
  app::Recording changed = *read;
  // Always another score, and one within the 0..100 that loading accepts: 95 becomes 96, 99
  // becomes 0 and 100 becomes 1. A plain + 1 would turn 100 into 101, and the file would be
  // refused before any replay.
  changed.photos[0].score = (report.score + 1) % 100;
  ASSERT_TRUE(changed.Save(file));
  EXPECT_EQ(app::RunReplay(ReplayOptions(file)), 1);
  const nlohmann::json different = verdict();
  EXPECT_FALSE(different["sameResults"]);
  EXPECT_FALSE(different["results"][0]["sameResult"]);
  // The report gives the score the game reached, not the altered one from the file.
  EXPECT_TRUE(different["results"][0]["replayed"]["score"] == report.score);
}

TEST_F(ReplayTest, ADamagedRecordingIsRefusedNamingThePlace) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Each text has one fault, and the error is the part of the message that names its place. In
  // /frames/0/2/0/1 that is the first frame, its third element (the events), the first event and
  // the value after its kind.
  const Case cases[] = {
      {"{", "not a recording this version can replay"},
      {R"({"version": 2, "screen": [180, 320], "level": 1, "frames": []})", "at /version: this version replays"},
      {R"({"version": 1, "screen": [180], "level": 1, "frames": []})", "at /screen: expected [width, height]"},
      {R"({"version": 1, "screen": [180, 320], "level": 1, "frames": [[0.1, 0.1, [["Wave", 1, 2]]]]})",
       "at /frames/0/2/0/0: unknown event 'Wave'"},
      {R"({"version": 1, "screen": [180, 320], "level": 1, "frames": [[0.1, 0.1], [-1, 0.2]]})",
       "at /frames/1/0: -1 is outside 0..3600"},
      {R"({"version": 1, "screen": [180, 320], "level": 1, "frames": [[0.1, 0.1, [["KeyDown", "Hyper"]]]]})",
       "at /frames/0/2/0/1: unknown key"},
      {R"({"version": 1, "screen": [180, 320], "level": 1, "frames": [[0.1, 0.1, [["PointerDown", 1e300, 0, 0]]]]})",
       "at /frames/0/2/0/1: 1e+300 is outside"},
      {R"({"version": 1, "screen": [180, 320], "level": 1, "frames": [],
           "photos": [{"frame": 1, "level": 1, "score": 150, "size": [1, 1], "hash": "0"}]})",
       "at /photos/0/score: 150 is outside 0..100"},
  };
  const auto file = assets_.UserFolder() / "bad.recording.json";
  for (const Case& c : cases) {
    ASSERT_TRUE(platform::Files::WriteText(file, c.text));
    // Otherwise a message from an earlier case could satisfy this one.
    log_.Clear();
    EXPECT_EQ(app::RunReplay(ReplayOptions(file)), 1) << c.text;
    EXPECT_TRUE(log_.Contains(platform::LogLevel::Error, c.error))
        << c.text << " gave: " << (log_.Entries().empty() ? "" : log_.Entries().back().message);
  }
}

}  // namespace
