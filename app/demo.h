// `lipstick demo`: plays every level headless through real pointer events,
// as a player would, and writes the result photos and a report.
#pragma once

#include "app/app_options.h"
#include "app/check_levels.h"

#include "platform/base/math.h"

#include <filesystem>
#include <string>
#include <vector>

class Settlement;

namespace platform {
class Engine;
class Transform;
struct InputEvent;
class Texture2D;
}  // namespace platform

namespace app {

// Drives the active level stage with queued pointer events, one engine frame
// at a time (fixed 1/60 s), and follows it to the next stage load.
class LevelPlayer {
 public:
  static constexpr int kFrameCap = 6000;

  explicit LevelPlayer(platform::Engine& engine) : engine_(engine) {}

  // Saves the screen at the moments a player would look at (the level's
  // first frame, a drag, the lips, the result) as
  // `folder`/level-N-<moment>.png, or level-N-lost-<moment>.png for a play
  // that is meant to lose; nothing when the folder is empty.
  void SaveScreensTo(std::filesystem::path folder, int level, bool lost = false);

  // One frame of the engine; counts it.
  void Frame();
  // Presses at `from`, drags past the threshold onto `to` over a few frames.
  void PressAndDrag(platform::Vector2 from, platform::Vector2 to);
  // Moves the held pointer until the ray (a held tool's paint ray) meets
  // the plane of `onto` at that point.
  void AimRay(const platform::Transform& ray, platform::Vector3 onto);
  // Releases where the pointer is, so that the release moves nothing.
  void Release();
  // Press and release on the same point (a click).
  void Click(platform::Vector2 at);

  // Plays one move of a recipe: a tool dragged onto the plate and held until
  // its share has fallen to the move's proportion, or the brush held and
  // wiggled until it has stamped that often. False if it did not get there.
  bool PlayMove(const LevelInfo& level, const MixMove& move);
  // Clicks the finish button of the play UI. False if there is none.
  bool ClickFinish();
  // Runs frames until the stage load that ends the level; keeps the result
  // photo on the way. False if no load came within the frame cap.
  bool FollowToNextStage();

  int Frames() const { return frames_; }
  // Saves the screen now as the named moment (when screens are asked for).
  void SaveScreen(const std::string& moment);
  // The result screen's photo as it was shown (kept alive past the load).
  platform::Texture2D* Photo() const { return photo_; }

 private:
  // PlayMove's body; throws MissingReferenceError when the stage lacks what
  // a player needs (a main camera, a plate).
  bool PlayMoveOrThrow(const LevelInfo& level, const MixMove& move);
  void KeepPhoto();
  void WatchEnding();
  void Queue(const platform::InputEvent& event);

  platform::Engine& engine_;
  int frames_ = 0;
  platform::Vector2 pointer_;
  platform::Texture2D* photo_ = nullptr;
  std::filesystem::path screens_;
  std::string screenPrefix_;  // level-N or level-N-lost
  bool lipsSaved_ = false;
  bool resultSaved_ = false;
};

// The result screen while it shows its photo; nullptr before.
Settlement* ShownResultScreen();
// That screen's photo; nullptr before.
platform::Texture2D* ShownResultPhoto();

struct DemoLevelReport {
  int level = 0;  // 1-based
  platform::Color32 target;
  platform::Color32 mixed;
  int score = 0;
  int winPercentage = 0;
  bool won = false;
  int nextLevel = 0;  // 1-based
  std::string photo;
  int photoWidth = 0;
  int photoHeight = 0;
  int frames = 0;
  // The photo shown on the result screen, kept past the stage load; the
  // report's owner destroys it.
  platform::Texture2D* photoTexture = nullptr;
};

// Plays the active level with its playable recipe and follows it to the next
// stage; writes the photo as `photoFile` when that is not empty, and the
// screens of its moments into `screens` when that is not empty.
bool PlayLevel(platform::Engine& engine, DemoLevelReport& report, const std::filesystem::path& photoFile,
               const std::filesystem::path& screens = {});
std::string ReportJson(const std::vector<DemoLevelReport>& levels);

int RunDemo(const AppOptions& options);

}  // namespace app
