// Recordings of a play: what the engine was given frame by frame (the
// frame's delta, its real time and the input events it applied) and each
// result screen it showed (the level, its score and a hash of the photo).
// `lipstick play --record FILE` writes one; `lipstick replay FILE --out DIR`
// gives the same frames to a headless engine and writes the photos it shows:
// the game is a function of these inputs, so the results are the recorded
// ones, the photos bit for bit where the same renderer draws them.
#pragma once

#include "app/app_options.h"

#include "platform/input/input.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Engine;
class Texture2D;
}  // namespace platform

namespace app {

// A result screen: its photo and the score it showed.
struct RecordedPhoto {
  int frame = 0;  // index of the frame that showed it
  int width = 0;
  int height = 0;
  std::string hash;  // PixelHash
  // The level (1-based) and the score of the result; 0 and -1 in a
  // recording made before they were recorded.
  int level = 0;
  int score = -1;
};

struct Recording {
  static constexpr int kVersion = 1;

  struct Frame {
    float delta = 0;      // the unscaled delta the frame ran with
    double realtime = 0;  // real seconds since the engine started
    std::vector<platform::InputEvent> events;
  };

  int screenWidth = 720;
  int screenHeight = 1280;
  std::string device;
  int level = 1;       // 1-based, the level the play started at
  bool noAds = false;  // the play showed no ads (`--no-ads`); written only when set
  std::vector<Frame> frames;
  std::vector<RecordedPhoto> photos;

  // Written atomically; false (after logging) when it cannot be.
  bool Save(const std::filesystem::path& file) const;
  // nullopt (after logging the file and the place) for a file that is not
  // a recording this version can replay.
  static std::optional<Recording> Load(const std::filesystem::path& file);
};

// 16 hexadecimal digits of a 64-bit FNV-1a hash over the texture's size,
// format and pixel bytes.
std::string PixelHash(const platform::Texture2D& texture);

// From the engine's next frame on, `shown` is called at the end of each frame
// in which the result screen shows a new photo, with the frame's index
// (counted from that next frame), the photo, the level and the score.
void WatchResultPhotos(platform::Engine& engine,
                       std::function<void(int frame, platform::Texture2D& photo, int level, int score)> shown);

// From the engine's next frame on, adds each frame's delta, real time and
// input events to `recording`, and each result photo's hash.
void RecordFrames(platform::Engine& engine, const std::shared_ptr<Recording>& recording);

// Gives the recorded frames, one per Step(), to `engine` (made for the
// recording's screen, on a ManualClock, with its level loaded) and writes
// each result photo into `outFolder` as photo-N.png (N from 1; nothing when
// the folder is empty).
class Replayer {
 public:
  Replayer(platform::Engine& engine, std::shared_ptr<const Recording> recording, std::filesystem::path outFolder);
  // Gives the next frame; false once there is none or the engine quit.
  bool Step();
  // The results shown so far.
  const std::vector<RecordedPhoto>& Photos() const { return *photos_; }

 private:
  platform::Engine& engine_;
  std::shared_ptr<const Recording> recording_;
  std::shared_ptr<std::vector<RecordedPhoto>> photos_;
  size_t next_ = 0;
};

// A replay's verdict: each result against the recorded one, written as the
// out folder's replay.json (and printed); true when every result is as
// recorded.
bool CompareResults(const Recording& recording, const std::vector<RecordedPhoto>& replayed,
                    const std::filesystem::path& outFolder);

}  // namespace app
