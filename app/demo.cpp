/*
 * Plays the game's levels through queued pointer events, following the recipe that CheckLevel
 * finds for each, and writes photos, a JSON report and a contact sheet. RunDemo loads the first
 * stage and calls PlayLevel once per level; PlayLevel plays the moves, clicks the finish button
 * and runs on until the game itself loads the next stage, which is where the next call takes over.
 * A level that goes wrong therefore ends the run. Inside LevelPlayer, input is queued first and
 * Frame then lets the game act on it; Frame also looks for the result photo and the moments worth
 * a picture.
 */
#include "app/demo.h"
#include "app/recording.h"

#include "app/contact_sheet.h"
#include "app/stop_signal.h"

#include "game/game_control.h"
#include "game/level_ui.h"
#include "game/plate_control.h"
#include "game/ray_point.h"
#include "game/settlement.h"
#include "game/tool_control.h"

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/paint/paint.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/png.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/scene/engine.h"
#include "platform/scene/stages.h"
#include "platform/storage/storage.h"
#include "platform/ui/ui.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {

namespace {

using platform::Vector2;
using platform::Vector3;

constexpr float kFrameTime = 1.0f / 60.0f;
// Pointer travel that starts a drag (the engine's threshold is 10 px).
constexpr float kDragStart = 14;
constexpr int kDragFrames = 12;
// Ten seconds of contact at 60 frames a second, after which a move counts as not reached.
constexpr int kMoveCap = 600;
// A tool flies home for a second and its head grows back for another.
constexpr int kToolReturnFrames = 130;

// The player aims through the main camera; a stage without one cannot be played.
Vector2 ScreenPointOf(Vector3 world) {
  const Vector3 screen =
      platform::Require(platform::Camera::Main(), "the stage has no main camera").WorldToScreenPoint(world);
  return {screen.x, screen.y};
}

// Where a dragged tool's head meets the plate: its centre.
Vector3 PlateCentreWorld() {
  const auto plates = StageComponents<PlateControl>();
  if (plates.empty()) throw platform::MissingReferenceError("the stage has no plate");
  return plates.front()->GetTransform()->Position();
}
Vector2 PlateCentre() { return ScreenPointOf(PlateCentreWorld()); }

// The middle of a tool or brush body (its collider is centred half-way up).
Vector2 GripOf(const platform::Transform& transform) {
  return ScreenPointOf(transform.Position() + transform.Up() * 0.5f);
}

// Three numbers, or four with alpha: the report gives targets without it and mixed colours with
// it.
std::vector<int> ColourArray(platform::Color32 c, bool alpha) {
  std::vector<int> out{c.r, c.g, c.b};
  if (alpha) out.push_back(c.a);
  return out;
}

// Counts the errors logged while it lives, and keeps the first.
class ErrorCount {
 public:
  // The sink holds this object's address, which is why copying is deleted and the destructor
  // removes the sink. handle_ is declared last so that the count and the text are initialised
  // before the sink can be called.
  ErrorCount()
      : handle_(platform::Log::AddSink([this](const platform::LogEntry& entry) {
          if (entry.level != platform::LogLevel::Error) return;
          if (count_++ == 0) first_ = entry.message;
        })) {}
  ~ErrorCount() { platform::Log::RemoveSink(handle_); }
  ErrorCount(const ErrorCount&) = delete;
  ErrorCount& operator=(const ErrorCount&) = delete;

  size_t Count() const { return count_; }
  const std::string& First() const { return first_; }

 private:
  size_t count_ = 0;
  std::string first_;
  int handle_;
};

}  // namespace

// The one step by which a LevelPlayer lets time pass. A stop signal leaves here by exception,
// before the frame runs. The photo and the ending are looked at after each frame, because the next
// one may already load another stage.
void LevelPlayer::Frame() {
  StopSignal::ThrowIfReceived();
  engine_.RunFrames(1, kFrameTime);
  ++frames_;
  KeepPhoto();
  WatchEnding();
}

// Call it before the first Frame of a level, as it also re-arms the two pictures of the ending. An
// empty folder turns the pictures off. Level 3 gives names such as level-3-start.png, or
// level-3-lost-result.png for a loss.
void LevelPlayer::SaveScreensTo(std::filesystem::path folder, int level, bool lost) {
  screens_ = std::move(folder);
  screenPrefix_ = fmt::format("level-{}{}", level, lost ? "-lost" : "");
  lipsSaved_ = resultSaved_ = false;
}

void LevelPlayer::SaveScreen(const std::string& moment) {
  if (screens_.empty()) return;
  // Looked at once: written quickly rather than small.
  platform::Graphics::SaveScreen(screens_ / fmt::format("{}-{}.png", screenPrefix_, moment),
                                 platform::PngCompression::Fast);
}

// Polled after each frame and satisfied once per picture. The times are compared with "at least",
// since a frame can step over an exact value: the lips are taken from 45% of their animation on,
// the result from 60%. A controller without the animation is passed over.
void LevelPlayer::WatchEnding() {
  if (screens_.empty()) return;
  if (!lipsSaved_) {
    for (GameControl* control : LoadedStageComponents<GameControl>()) {
      platform::Animation* lips = control->smearAni.Get();
      platform::AnimationState* state = lips != nullptr ? (*lips)["tumokouhong"] : nullptr;
      if (state != nullptr && lips->IsPlaying() && state->NormalizedTime() >= 0.45f) {
        SaveScreen("lips");
        lipsSaved_ = true;
      }
    }
  }
  if (!resultSaved_) {
    for (Settlement* settlement : LoadedStageComponents<Settlement>()) {
      if (!settlement->GetSceneObject()->ActiveInHierarchy()) continue;
      const platform::AnimatorStateInfo info = settlement->m_Animator->GetCurrentAnimatorStateInfo(0);
      if ((info.IsName("SettlementSuccessful") || info.IsName("SettlementFailure")) && info.normalizedTime >= 0.6f) {
        SaveScreen("result");
        resultSaved_ = true;
      }
    }
  }
}

// Remembers where the pointer is, so that Release lifts it there and AimRay can move it by a
// difference.
void LevelPlayer::Queue(const platform::InputEvent& event) {
  platform::Input::Queue(event);
  pointer_ = event.position;
}

// Leaves the pointer pressed at the end point; the caller must Release it. Each event gets a frame
// of its own, 14 in all. From (100, 200) to (220, 334) the first move goes to (100, 214), past the
// drag threshold, and the rest takes 12 equal steps of (10, 10), so the third of them is at (130,
// 244).
void LevelPlayer::PressAndDrag(Vector2 from, Vector2 to) {
  using platform::InputEvent;
  Queue(InputEvent::PointerDown(from));
  Frame();
  Queue(InputEvent::PointerMove(from + Vector2{0, kDragStart}));
  Frame();
  for (int i = 1; i <= kDragFrames; ++i) {
    const float t = static_cast<float>(i) / kDragFrames;
    Queue(InputEvent::PointerMove(Vector2::LerpUnclamped(from + Vector2{0, kDragStart}, to, t)));
    Frame();
  }
}

void LevelPlayer::AimRay(const platform::Transform& ray, Vector3 onto) {
  // A held tool keeps its pose, so where its ray meets the plate moves with
  // the pointer one for one on screen: a few corrections land it.
  for (int i = 0; i < 3; ++i) {
    // Read anew in each round, because the frame before has moved the tool and its ray with it.
    const Vector3 from = ray.Position();
    const Vector3 along = ray.Forward();
    // A ray almost level with the plate meets its plane far away or not at all, and the division
    // below would blow up.
    if (std::abs(along.y) < 1e-4f) return;
    // Follows the ray to the height of the target. From height 5 along (0.6, -0.8, 0) to a plate
    // at height 1 the factor is (1 - 5) / -0.8 = 5, so it meets the plate 3 units further along x.
    const Vector3 meets = from + along * ((onto.y - from.y) / along.y);
    // If the ray lands at (300, 500) on screen and the target is at (320, 480), the pointer moves
    // by (20, -20).
    Queue(platform::InputEvent::PointerMove(pointer_ + ScreenPointOf(onto) - ScreenPointOf(meets)));
    Frame();
  }
}

void LevelPlayer::Release() {
  Queue(platform::InputEvent::PointerUp(pointer_));
  Frame();
}

// Press and release fall in separate frames, so the game sees the pointer held for one frame.
void LevelPlayer::Click(Vector2 at) {
  Queue(platform::InputEvent::PointerDown(at));
  Frame();
  Release();
}

// Keeps a stage with a part absent from ending the whole demo: the move fails, and PlayLevel still
// tries the ones after it.
bool LevelPlayer::PlayMove(const LevelInfo& level, const MixMove& move) {
  try {
    return PlayMoveOrThrow(level, move);
  } catch (const platform::MissingReferenceError& e) {
    platform::Log::Error("demo: move {} of '{}' cannot be played: {}", move.source, level.stage, e.what());
    return false;
  }
}

bool LevelPlayer::PlayMoveOrThrow(const LevelInfo& level, const MixMove& move) {
  const auto tools = StageComponents<ToolControl>();
  const auto brushes = StageComponents<RayPoint>();
  // Undoes the order in which ReadActiveLevel listed the sources: tools first, then brushes. With
  // 4 tools and 2 brushes, source 5 is brushes[1]; an index past both plays nothing and ends in
  // the error below.
  const auto index = static_cast<size_t>(move.source);
  const Vector2 plate = PlateCentre();
  // On an empty plate any stroke puts the colour down; a short one will do.
  const float proportion = PlateControl::IsEmpty() ? 90 : move.proportion;
  bool reached = false;
  if (index < tools.size()) {
    ToolControl* tool = tools[index];
    PressAndDrag(GripOf(*tool->GetTransform()), plate);
    AimRay(*tool->hitBetween->pointA, PlateCentreWorld());
    bool shown = false;
    // The proportion falls while the tool touches the plate, so the loop holds it there until the
    // value wanted is reached or the cap runs out. The picture is taken once per move, in the
    // first frame at 80 or below; a first move, which stops at 90, normally ends before that.
    for (int i = 0; i < kMoveCap && tool->proportion > proportion; ++i) {
      Frame();
      if (!shown && tool->proportion <= 80) SaveScreen("drag");
      shown = shown || tool->proportion <= 80;
    }
    // Read while the tool is still held, before its way home and the regrowing of its head.
    reached = tool->proportion <= proportion;
    Release();
    // 130 frames are about 2.17 s, a little more than the two seconds of the return, so the next
    // move finds the tool in place.
    for (int i = 0; i < kToolReturnFrames; ++i) Frame();
  } else if (index - tools.size() < brushes.size()) {
    RayPoint* brush = brushes[index - tools.size()];
    // The pot is dragged onto the plate and held there while it stamps,
    // moving a little so that the spot spreads.
    PressAndDrag(GripOf(*brush->GetTransform()->Parent()), plate);
    AimRay(*brush->GetTransform(), PlateCentreWorld());
    const Vector2 held = pointer_;
    bool shown = false;
    for (int i = 0; i < kMoveCap && brush->proportion > proportion; ++i) {
      // Swings up to 60 px to either side, once back and forth in about 79 frames. The offset is
      // added to the held point and not to pointer_, which Queue updates: there the offsets would
      // pile up and carry the brush off the plate.
      const float sway = 60 * std::sin(static_cast<float>(i) * 0.08f);
      Queue(platform::InputEvent::PointerMove(held + Vector2{sway, 0}));
      Frame();
      if (!shown && brush->proportion <= 80) SaveScreen("drag");
      shown = shown || brush->proportion <= 80;
    }
    reached = brush->proportion <= proportion;
    Release();
    for (int i = 0; i < kToolReturnFrames; ++i) Frame();
  }
  if (!reached)
    platform::Log::Error("demo: move {} of '{}' did not reach proportion {}", move.source, level.stage,
                         move.proportion);
  return reached;
}

// Clicks the middle of the button's rectangle on screen; false when there is no such object or it
// has no rectangle.
bool LevelPlayer::ClickFinish() {
  platform::SceneObject* finish = platform::SceneObject::Find("FinishButton");
  const auto* button = finish != nullptr ? finish->GetComponent<platform::RectTransform>() : nullptr;
  if (button == nullptr) return false;
  const platform::Rect rect = button->GetScreenRect();
  Click({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f});
  return true;
}

// Watches the load count and not the stage's name or index, so a load of the same stage would
// count as well. The frames run here are the ones in which the result screen appears and KeepPhoto
// takes its copy. False when the cap passes without a load.
bool LevelPlayer::FollowToNextStage() {
  const int loads = engine_.GetStages().LoadCount();
  for (int i = 0; i < kFrameCap; ++i) {
    Frame();
    if (engine_.GetStages().LoadCount() > loads) return true;
  }
  return false;
}

namespace {

// Null as long as the image, its sprite or the texture is absent, which callers take to mean that
// there is no photo yet.
platform::Texture2D* PhotoOf(const Settlement& settlement) {
  platform::Image* image = settlement.photo.Get();
  platform::Sprite* sprite = image != nullptr ? image->GetSprite() : nullptr;
  return sprite != nullptr ? sprite->GetTexture() : nullptr;
}

}  // namespace

Settlement* ShownResultScreen() {
  for (Settlement* settlement : LoadedStageComponents<Settlement>())
    if (settlement->GetSceneObject()->ActiveInHierarchy() && PhotoOf(*settlement) != nullptr) return settlement;
  return nullptr;
}

platform::Texture2D* ShownResultPhoto() {
  const Settlement* shown = ShownResultScreen();
  return shown != nullptr ? PhotoOf(*shown) : nullptr;
}

void LevelPlayer::KeepPhoto() {
  // The first photo of the level is kept; later frames leave it alone.
  if (photo_ != nullptr) return;
  platform::Texture2D* shown = ShownResultPhoto();
  if (shown == nullptr) return;
  // A copy that the stage load does not take away.
  photo_ = platform::New<platform::Texture2D>(shown->Width(), shown->Height(), shown->Format(), false);
  photo_->CopyPixels(*shown);
  // Because it outlives the stage, the copy needs an explicit end: PlayLevel hands it over in the
  // report, and RunDemo destroys it.
  photo_->SetSurvivesStageLoads(true);
}

// Expects the level's stage to be loaded already, and on success leaves the next one active. The
// report is filled in as the level goes on, so after an early false it holds what was known by
// then.
bool PlayLevel(platform::Engine& engine, DemoLevelReport& report, const std::filesystem::path& photoFile,
               const std::filesystem::path& screens) {
  LevelPlayer player(engine);
  player.SaveScreensTo(screens, LevelUI::Level() + 1);
  player.Frame();  // the stage's components start
  player.Frame();
  player.SaveScreen("start");
  const auto level = ReadActiveLevel();
  if (!level) {
    platform::Log::Error("demo: stage '{}' is not a level", engine.GetStages().ActiveName());
    return false;
  }
  // The recipe alone is used: a level that breaks one of the rules is still played.
  const LevelCheck check = CheckLevel(*level, LevelUI::kLevelCount);
  report.level = LevelUI::Level() + 1;
  report.target = level->target;
  report.winPercentage = level->winPercentage;
  bool played = true;
  if (check.analysis.recipe.empty()) {
    platform::Log::Error("demo: stage '{}' has no playable recipe", level->stage);
    return false;
  }
  // PlayMove stands before the && so that a failed move does not keep the later ones from being
  // played.
  for (const MixMove& move : check.analysis.recipe) played = player.PlayMove(*level, move) && played;
  // Colour and score are read before the finish button is clicked, as the plate goes away with the
  // stage. As in CheckLevel, a score equal to the percentage is no win.
  report.mixed = PlateControl::oldColor();
  report.score = PlateControl::PercentageCompletion();
  report.won = report.score > report.winPercentage;
  if (!player.ClickFinish()) {
    platform::Log::Error("demo: stage '{}' has no finish button", level->stage);
    return false;
  }
  if (!player.FollowToNextStage()) {
    platform::Log::Error("demo: stage '{}' did not end within {} frames", level->stage, LevelPlayer::kFrameCap);
    return false;
  }
  // The new stage is loaded by now, so this is the level the game went on to.
  report.nextLevel = LevelUI::Level() + 1;
  report.frames = player.Frames();
  if (platform::Texture2D* photo = player.Photo()) {
    report.photoWidth = photo->Width();
    report.photoHeight = photo->Height();
    report.photo = photoFile.filename().string();
    report.photoTexture = photo;
    // An empty file name skips the writing but keeps the texture for the contact sheet.
    if (!photoFile.empty() && !platform::SavePNG(*photo, photoFile, platform::PngCompression::Fast)) return false;
  } else {
    platform::Log::Error("demo: stage '{}' never showed its result screen with the photo", level->stage);
    played = false;
  }
  return played;
}

// One line of JSON with a newline at its end; the levels stand in the order they were played.
std::string ReportJson(const std::vector<DemoLevelReport>& levels) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const DemoLevelReport& r : levels) {
    list.push_back({{"level", r.level},
                    {"target", ColourArray(r.target, false)},
                    {"mixed", ColourArray(r.mixed, true)},
                    {"score", r.score},
                    {"winPercentage", r.winPercentage},
                    {"won", r.won},
                    {"nextLevel", r.nextLevel},
                    {"photo", r.photo},
                    {"photoSize", {r.photoWidth, r.photoHeight}},
                    {"frames", r.frames}});
  }
  return nlohmann::ordered_json{{"levels", list}}.dump() + "\n";
}

// Returns 0 when each level was won, led to the right next one and logged no error, and the files
// could be written; otherwise 1, or kUsageError for a bad language.
int RunDemo(const AppOptions& options) {
  platform::Engine engine(EngineOptionsFor(options));
  if (!HasStages(engine)) return 1;
  if (!ApplyLanguage(options)) return kUsageError;
  ApplyNoAds(options);
  const std::filesystem::path out = options.out;
  std::error_code error;
  std::filesystem::create_directories(out, error);
  if (error) {
    std::fprintf(stderr, "demo: cannot make the folder '%s': %s\n", out.string().c_str(), error.message().c_str());
    return 1;
  }
  // What a demo killed before left behind.
  platform::Files::RemoveInterruptedWrites(out);
  // A level that plays to its end with errors on the way (a stage's field
  // brought into range, a part left out) is no success.
  ErrorCount errors;
  // Loaded after ErrorCount starts to listen, so that errors from this first load count too.
  engine.GetStages().Load(0);
  // The demo's play, recorded as a player's is (play --record).
  std::shared_ptr<Recording> recording;
  if (!options.record.empty()) {
    recording = std::make_shared<Recording>();
    recording->screenWidth = options.screenWidth;
    recording->screenHeight = options.screenHeight;
    recording->device = options.device;
    // Saved once while still empty, so that a path that cannot be written ends the demo before any
    // level is played.
    if (!recording->Save(options.record)) return 1;
    RecordFrames(engine, recording);
  }
  std::vector<DemoLevelReport> reports;
  bool ok = true;
  const std::filesystem::path screens = options.screens ? out / "screens" : std::filesystem::path();
  if (!screens.empty()) std::filesystem::create_directories(screens, error);
  try {
    for (int i = 0; i < LevelUI::kLevelCount && ok; ++i) {
      DemoLevelReport report;
      const auto photo = out / fmt::format("level-{}.png", i + 1);
      ok = PlayLevel(engine, report, photo, screens);
      // The level after the last is the first again: with seven levels, i = 0 expects 2 and i = 6
      // expects 1.
      ok = ok && report.won && report.nextLevel == (i + 1) % LevelUI::kLevelCount + 1;
      // Added even when the level failed, so that the report and the table show where the run
      // ended.
      reports.push_back(report);
    }
  } catch (const Stopped&) {
    // The levels played so far are reported.
    platform::Files::WriteText(out / "report.json", ReportJson(reports));
    // Passed on so that the signal still ends the command; the sheet and the table are skipped.
    throw;
  }
  if (!platform::Files::WriteText(out / "report.json", ReportJson(reports))) ok = false;
  // Replaces the empty recording from the start. It comes before the losing play below, whose
  // frames are therefore not in the file.
  if (recording && !recording->Save(options.record)) ok = false;

  std::vector<ContactEntry> contacts;
  for (const DemoLevelReport& r : reports)
    contacts.push_back({r.level, r.target, r.mixed, r.score, r.won, r.photoTexture});
  // The entries borrow the photos, so the textures may be destroyed only once the sheet has been
  // made.
  platform::Texture2D* sheet = MakeContactSheet(contacts);
  if (!platform::SavePNG(*sheet, out / "contact.png")) ok = false;
  platform::Object::Destroy(sheet);
  for (DemoLevelReport& r : reports) platform::Object::Destroy(r.photoTexture);

  // A loss too, for its result screen: the level the seven wins lead back
  // to (level 1), finished on the empty plate.
  if (ok && !screens.empty()) {
    // This relies on ok: only after a full round of wins is the first level active again. No move
    // is played, and the pictures are taken while FollowToNextStage runs its frames.
    LevelPlayer player(engine);
    player.SaveScreensTo(screens, LevelUI::Level() + 1, /*lost=*/true);
    player.Frame();
    if (player.ClickFinish()) player.FollowToNextStage();
  }

  std::printf("%-5s %-15s %-19s %5s %4s %-4s %-4s %-9s %6s\n", "level", "target", "mixed", "score", "win", "won",
              "next", "photo", "frames");
  for (const DemoLevelReport& r : reports) {
    const std::string target = fmt::format("({},{},{})", r.target.r, r.target.g, r.target.b);
    const std::string mixed = fmt::format("({},{},{},{})", r.mixed.r, r.mixed.g, r.mixed.b, r.mixed.a);
    const std::string size = fmt::format("{}x{}", r.photoWidth, r.photoHeight);
    std::printf("%-5d %-15s %-19s %5d %4d %-4s %-4d %-9s %6d\n", r.level, target.c_str(), mixed.c_str(), r.score,
                r.winPercentage, r.won ? "yes" : "NO", r.nextLevel, size.c_str(), r.frames);
  }
  // Checked last, so that errors from the sheet and the losing play count too: a run with all
  // levels won still fails if anything was logged as an error.
  if (errors.Count() > 0) {
    std::printf("demo: %zu errors were logged; the first: %s\n", errors.Count(), errors.First().c_str());
    ok = false;
  }
  std::printf("demo: %s; report and photos in '%s'\n", ok ? "all seven levels won" : "FAILED", out.string().c_str());
  return ok ? 0 : 1;
}

}  // namespace app
