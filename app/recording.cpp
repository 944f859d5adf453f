// The recording file:
//   {"version": 1, "screen": [720, 1280], "device": "", "level": 1,
//    "frames": [[delta, realtime], [delta, realtime, [event, ...]], ...],
//    "photos": [{"frame": 512, "level": 1, "score": 87, "size": [520, 520], "hash": "9f0c..."}]}
// An event is ["KeyDown", "Space"], ["PointerMove", x, y],
// ["PointerDown", x, y, button], ["TouchMove", x, y, finger] or ["Quit"].
// Numbers are written so that they read back to the same bits.
#include "app/recording.h"

#include "app/demo.h"
#include "app/stop_signal.h"

#include "game/level_ui.h"
#include "game/settlement.h"

#include "platform/base/log.h"
#include "platform/render/png.h"
#include "platform/render/texture.h"
#include "platform/scene/engine.h"
#include "platform/storage/storage.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace app {

namespace {

using Json = nlohmann::json;
using platform::InputEvent;
using Kind = InputEvent::Kind;

// Used in both directions, by EventJson to write a kind and by ReadEvent to look it up, so these
// names are part of the file format. Changing one makes existing recordings fail as having an
// unknown event. A new kind needs a row here and a case in both functions.
constexpr std::array<std::pair<Kind, std::string_view>, 9> kKindNames{{
    {Kind::KeyDown, "KeyDown"},
    {Kind::KeyUp, "KeyUp"},
    {Kind::PointerMove, "PointerMove"},
    {Kind::PointerDown, "PointerDown"},
    {Kind::PointerUp, "PointerUp"},
    {Kind::TouchDown, "TouchDown"},
    {Kind::TouchMove, "TouchMove"},
    {Kind::TouchUp, "TouchUp"},
    {Kind::Quit, "Quit"},
}};
// Bounds that no real play comes near: a file beyond them is damaged.
constexpr size_t kMaxFrames = 10'000'000;
constexpr size_t kMaxEventsPerFrame = 10'000;
// Applies to either sign: ReadEvent accepts x and y from minus this value to plus this value.
constexpr double kMaxCoordinate = 1e6;

// The counterpart of ReadEvent: the kind's name comes first, then its values in a fixed order and
// number. A PointerDown at (10, 20) with button 0 becomes ["PointerDown", 10.0, 20.0, 0], the four
// values ReadEvent expects. Change the two together.
Json EventJson(const InputEvent& event) {
  std::string_view kind;
  for (const auto& [value, name] : kKindNames)
    if (value == event.kind) kind = name;
  Json out = Json::array({kind});
  switch (event.kind) {
    case Kind::KeyDown:
    case Kind::KeyUp: out.push_back(platform::KeyName(event.key)); break;
    case Kind::PointerMove: out.insert(out.end(), {event.position.x, event.position.y}); break;
    case Kind::PointerDown:
    case Kind::PointerUp:
      out.insert(out.end(), {Json(event.position.x), Json(event.position.y), Json(event.button)});
      break;
    case Kind::TouchDown:
    case Kind::TouchMove:
    case Kind::TouchUp:
      out.insert(out.end(), {Json(event.position.x), Json(event.position.y), Json(event.fingerId)});
      break;
    case Kind::Quit: break;
  }
  return out;
}

// Reading: every problem names its place in the file.
[[noreturn]] void Fail(const std::string& where, const std::string& problem) {
  // The exception travels up through Read to Load, which logs it. An empty place is the document
  // itself and prints as "/", so a file without a level gives: at /: "level" is missing.
  throw std::runtime_error(fmt::format("at {}: {}", where.empty() ? "/" : where, problem));
}

// Returns a reference into the parsed document, not a copy, so it is valid only while that
// document lives. Optional members are looked up with find instead, since absence here ends the
// reading.
const Json& Member(const Json& object, const char* name, const std::string& where) {
  const auto it = object.find(name);
  if (it == object.end()) Fail(where, fmt::format("\"{}\" is missing", name));
  return *it;
}

double Number(const Json& value, const std::string& where, double low, double high) {
  if (!value.is_number()) Fail(where, "expected a number");
  const auto number = value.get<double>();
  // The test is for being inside the range and then negated, so a NaN, which fails every
  // comparison, would be refused too. Both ends of the range are allowed.
  if (!(number >= low && number <= high)) Fail(where, fmt::format("{} is outside {}..{}", number, low, high));
  return number;
}

// Goes through double, which holds every 32-bit integer exactly, so 3 and 3.0 are both accepted
// and 3.5 is refused. The range check in Number comes first and keeps the final cast within what
// an int can hold.
int Integer(const Json& value, const std::string& where, int low, int high) {
  const double number = Number(value, where, low, high);
  if (number != std::trunc(number)) Fail(where, "expected an integer");
  return static_cast<int>(number);
}

InputEvent ReadEvent(const Json& value, const std::string& where) {
  if (!value.is_array() || value.empty() || !value[0].is_string()) Fail(where, "an event is [kind, ...]");
  const std::string kind = value[0].get<std::string>();
  InputEvent event;
  bool known = false;
  for (const auto& [candidate, name] : kKindNames)
    if (name == kind) event.kind = candidate, known = true;
  if (!known) Fail(where + "/0", fmt::format("unknown event '{}'", kind));
  // Must run before value[1] and later elements are touched: indexing a const JSON array past its
  // end is undefined, not an exception. The count includes the kind, so a key event has 2 values
  // and a touch event 4.
  const auto expect = [&](size_t count) {
    if (value.size() != count) Fail(where, fmt::format("a {} event has {} values", kind, count));
  };
  const auto position = [&] {
    // Parsed as doubles and narrowed to float. A float written by Save was widened to double
    // without loss, so narrowing brings back the same bits.
    event.position = {static_cast<float>(Number(value[1], where + "/1", -kMaxCoordinate, kMaxCoordinate)),
                      static_cast<float>(Number(value[2], where + "/2", -kMaxCoordinate, kMaxCoordinate))};
  };
  switch (event.kind) {
    case Kind::KeyDown:
    case Kind::KeyUp:
      expect(2);
      if (!value[1].is_string()) Fail(where + "/1", "expected a key name");
      event.key = platform::KeyFromName(value[1].get<std::string>());
      // Key::None stands for a name that was not recognised, so it can't be read back as a key of
      // its own.
      if (event.key == platform::Key::None) Fail(where + "/1", "unknown key");
      break;
    case Kind::PointerMove:
      expect(3);
      position();
      break;
    case Kind::PointerDown:
    case Kind::PointerUp:
      expect(4);
      position();
      event.button = Integer(value[3], where + "/3", 0, 2);
      break;
    case Kind::TouchDown:
    case Kind::TouchMove:
    case Kind::TouchUp:
      expect(4);
      position();
      // Unlike the button, a finger's id has no meaningful range here, so any 32-bit value passes.
      event.fingerId = Integer(value[3], where + "/3", INT32_MIN, INT32_MAX);
      break;
    case Kind::Quit: expect(1); break;
  }
  return event;
}

// Checks the document from top to bottom and throws at the first problem, so a Recording that is
// returned has passed every check. Members it doesn't know are ignored; device, noAds and photos
// may be absent and then keep their defaults.
Recording Read(const Json& document) {
  if (!document.is_object()) Fail("", "a recording is an object");
  Recording recording;
  // Checked before the rest, so a file of another version is refused for its version and not for
  // some difference in layout further on.
  if (Integer(Member(document, "version", ""), "/version", 0, INT32_MAX) != Recording::kVersion)
    Fail("/version", fmt::format("this version replays recordings of version {}", Recording::kVersion));
  const Json& screen = Member(document, "screen", "");
  if (!screen.is_array() || screen.size() != 2) Fail("/screen", "expected [width, height]");
  recording.screenWidth = Integer(screen[0], "/screen/0", kMinScreenSize, platform::Texture2D::kMaxSize);
  recording.screenHeight = Integer(screen[1], "/screen/1", kMinScreenSize, platform::Texture2D::kMaxSize);
  if (const auto device = document.find("device"); device != document.end()) {
    if (!device->is_string()) Fail("/device", "expected a device name");
    recording.device = device->get<std::string>();
  }
  // Only the lower end means something here. Whether the assets have such a level is for RunReplay
  // to check, once an engine exists.
  recording.level = Integer(Member(document, "level", ""), "/level", 1, INT32_MAX);
  if (const auto noAds = document.find("noAds"); noAds != document.end()) {
    if (!noAds->is_boolean()) Fail("/noAds", "expected true or false");
    recording.noAds = noAds->get<bool>();
  }
  const Json& frames = Member(document, "frames", "");
  if (!frames.is_array() || frames.size() > kMaxFrames) Fail("/frames", "expected a list of frames");
  // Comes after the size check, so the memory reserved is bounded by kMaxFrames.
  recording.frames.reserve(frames.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    const std::string where = fmt::format("/frames/{}", i);
    const Json& frame = frames[i];
    // Two elements are a frame without input, the short form Save writes; the third, when there is
    // one, is the list of events.
    if (!frame.is_array() || frame.size() < 2 || frame.size() > 3) Fail(where, "a frame is [delta, realtime, events]");
    Recording::Frame read;
    read.delta = static_cast<float>(Number(frame[0], where + "/0", 0, 3600));
    read.realtime = Number(frame[1], where + "/1", 0, 1e12);
    if (frame.size() == 3) {
      if (!frame[2].is_array() || frame[2].size() > kMaxEventsPerFrame) Fail(where + "/2", "expected a list of events");
      for (size_t e = 0; e < frame[2].size(); ++e)
        read.events.push_back(ReadEvent(frame[2][e], fmt::format("{}/2/{}", where, e)));
    }
    recording.frames.push_back(std::move(read));
  }
  if (const auto photos = document.find("photos"); photos != document.end()) {
    if (!photos->is_array()) Fail("/photos", "expected a list of photos");
    for (size_t i = 0; i < photos->size(); ++i) {
      const std::string where = fmt::format("/photos/{}", i);
      const Json& photo = (*photos)[i];
      if (!photo.is_object()) Fail(where, "a photo is {\"frame\", \"size\", \"hash\"}");
      RecordedPhoto read;
      // The index is not compared with the number of frames. An index that no replayed frame
      // matches shows up later as a different result in CompareResults.
      read.frame = Integer(Member(photo, "frame", where), where + "/frame", 0, INT32_MAX);
      const Json& size = Member(photo, "size", where);
      if (!size.is_array() || size.size() != 2) Fail(where + "/size", "expected [width, height]");
      read.width = Integer(size[0], where + "/size/0", 0, INT32_MAX);
      read.height = Integer(size[1], where + "/size/1", 0, INT32_MAX);
      const Json& hash = Member(photo, "hash", where);
      if (!hash.is_string()) Fail(where + "/hash", "expected a hash");
      read.hash = hash.get<std::string>();
      // Recordings made before results had their level and score have neither.
      if (photo.contains("level")) read.level = Integer(photo["level"], where + "/level", 1, INT32_MAX);
      // Without this member the score stays -1, which tells CompareResults to leave level and
      // score out of the comparison.
      if (photo.contains("score")) read.score = Integer(photo["score"], where + "/score", 0, 100);
      recording.photos.push_back(std::move(read));
    }
  }
  return recording;
}

}  // namespace

// Writes what Read accepts, so the two have to change together, along with kVersion when older
// files can no longer be read.
bool Recording::Save(const std::filesystem::path& file) const {
  Json frameList = Json::array();
  for (const Frame& frame : frames) {
    Json entry = Json::array({frame.delta, frame.realtime});
    // Most of the file is frames, so one without input leaves out its empty list: a delta of 0.5
    // at real time 12 is just [0.5, 12.0].
    if (!frame.events.empty()) {
      Json events = Json::array();
      for (const InputEvent& event : frame.events) events.push_back(EventJson(event));
      entry.push_back(std::move(events));
    }
    frameList.push_back(std::move(entry));
  }
  // An ordered_json keeps members in the order they are added, where the plain Json type sorts
  // them by name. That puts the version and screen ahead of the long frame list in the file.
  nlohmann::ordered_json photoList = nlohmann::ordered_json::array();
  for (const RecordedPhoto& photo : photos)
    photoList.push_back(nlohmann::ordered_json{{"frame", photo.frame},
                                               {"level", photo.level},
                                               {"score", photo.score},
                                               {"size", {photo.width, photo.height}},
                                               {"hash", photo.hash}});
  nlohmann::ordered_json document{
      {"version", kVersion}, {"screen", {screenWidth, screenHeight}}, {"device", device}, {"level", level}};
  if (noAds) document["noAds"] = true;
  document["frames"] = std::move(frameList);
  document["photos"] = std::move(photoList);
  if (platform::Files::WriteText(file, document.dump() + "\n")) return true;
  platform::Log::Error("the recording could not be written to '{}'", file.string());
  return false;
}

std::optional<Recording> Recording::Load(const std::filesystem::path& file) {
  const auto text = platform::Files::ReadText(file);
  if (!text) {
    platform::Log::Error("the recording '{}' cannot be read", file.string());
    return std::nullopt;
  }
  // Malformed JSON and every Fail inside Read arrive here as exceptions. Both become one log line
  // and nullopt, so callers get a whole recording or none.
  try {
    return Read(Json::parse(*text));
  } catch (const std::exception& e) {
    platform::Log::Error("{}: not a recording this version can replay: {}", file.string(), e.what());
    return std::nullopt;
  }
}

std::string PixelHash(const platform::Texture2D& texture) {
  std::uint64_t hash = 14695981039346656037ull;
  // FNV-1a takes the exclusive or before the multiplication; swapping them gives another hash and
  // no recorded photo would match. The product wraps modulo 2^64, which is well defined for an
  // unsigned type.
  const auto mix = [&hash](std::uint8_t byte) {
    hash ^= byte;
    hash *= 1099511628211ull;
  };
  // Each value goes in as four bytes, lowest first, whatever the machine's byte order: a width of
  // 520 (0x208) is mixed as 08, 02, 00, 00. With the size included, a 2x8 and a 4x4 texture
  // holding the same bytes still hash differently.
  for (const int value : {texture.Width(), texture.Height(), static_cast<int>(texture.Format())})
    for (int shift = 0; shift < 32; shift += 8) mix(static_cast<std::uint8_t>(static_cast<unsigned>(value) >> shift));
  for (const std::uint8_t byte : texture.RawData()) mix(byte);
  // Padded with zeros to 16 digits, so that equal hashes are equal strings and CompareResults can
  // compare the text.
  return fmt::format("{:016x}", hash);
}

// Two hooks share one Watch, which lives as long as they do: the first counts frames at their
// start, the second looks at the result screen at their end. Recording and replaying both go
// through here, which is what makes their frame indices comparable.
void WatchResultPhotos(platform::Engine& engine,
                       std::function<void(int frame, platform::Texture2D& photo, int level, int score)> shown) {
  struct Watch {
    // Starts one below zero because the Events hook increments it before the frame's end reads it,
    // so the first watched frame is 0.
    int frame = -1;
    platform::Ref<platform::Texture2D> last;
  };
  auto watch = std::make_shared<Watch>();
  engine.AddFrameHook(platform::FramePhase::Events, [watch] { ++watch->frame; });
  engine.AddFrameHook(platform::FramePhase::EndOfFrame, [watch, shown = std::move(shown)] {
    const Settlement* screen = ShownResultScreen();
    platform::Texture2D* photo = ShownResultPhoto();
    // Photos are told apart by object, not by content. A result that stays up for 100 frames is
    // reported once, in the first of them, and frames without a result screen leave the last photo
    // remembered.
    if (screen == nullptr || photo == nullptr || photo == watch->last.Get()) return;
    watch->last = photo;
    // The level advances only once the result has been shown.
    shown(watch->frame, *photo, LevelUI::Level() + 1, screen->percentageCompletion);
  });
}

void RecordFrames(platform::Engine& engine, const std::shared_ptr<Recording>& recording) {
  // The window's events are queued in the events step before this hook runs;
  // the input step applies them next.
  engine.AddFrameHook(platform::FramePhase::Events, [&engine, recording] {
    const platform::TimeState& time = engine.GetTime();
    // One entry is added per frame, in step with the counter in WatchResultPhotos, whose hooks are
    // added in the same call. A photo's frame is therefore its index in frames: one shown in the
    // 513th recorded frame has frame 512.
    recording->frames.push_back({time.unscaledDeltaTime, time.realtimeNow, platform::Input::State().Queued()});
  });
  // The lambda holds the recording by shared pointer, so it stays valid for as long as the engine
  // keeps the hook.
  WatchResultPhotos(engine, [recording](int frame, platform::Texture2D& photo, int level, int score) {
    recording->photos.push_back({frame, photo.Width(), photo.Height(), PixelHash(photo), level, score});
  });
}

// Construct it before the engine's first replayed frame. The photo watch counts from the engine's
// next frame, so a frame stepped earlier would shift every index against the recording.
Replayer::Replayer(platform::Engine& engine, std::shared_ptr<const Recording> recording,
                   std::filesystem::path outFolder)
    : engine_(engine), recording_(std::move(recording)), photos_(std::make_shared<std::vector<RecordedPhoto>>()) {
  // The hook shares the photo list and doesn't capture this, so it never refers to a Replayer that
  // may be gone while the engine still runs.
  WatchResultPhotos(engine, [photos = photos_, outFolder = std::move(outFolder)](int frame, platform::Texture2D& photo,
                                                                                 int level, int score) {
    photos->push_back({frame, photo.Width(), photo.Height(), PixelHash(photo), level, score});
    // The list has already grown by this photo, so its size is the number in the name: the first
    // one is photo-1.png.
    if (!outFolder.empty())
      platform::SavePNG(photo, outFolder / fmt::format("photo-{}.png", photos->size()), platform::PngCompression::Fast);
  });
}

bool Replayer::Step() {
  if (next_ >= recording_->frames.size() || engine_.QuitRequested()) return false;
  StopSignal::ThrowIfReceived();
  const Recording::Frame& frame = recording_->frames[next_++];
  // Queued before the step so that the engine applies them in this very frame, as when they were
  // recorded. Queued afterwards, every input would come one frame late.
  for (const InputEvent& event : frame.events) platform::Input::Queue(event);
  // The recorded delta and real time are passed in instead of being measured, so the replay
  // doesn't depend on how fast this machine runs.
  engine_.StepAt(frame.delta, frame.realtime);
  return true;
}

// Results are paired by position. A result is the same when its frame, level and score agree; its
// photo is the same only if the hash agrees as well. With frame 512, level 1 and score 87 on both
// sides but different hashes, sameResults stays true, samePhotos turns false and the function
// returns false.
bool CompareResults(const Recording& recording, const std::vector<RecordedPhoto>& replayed,
                    const std::filesystem::path& outFolder) {
  // A different number of results fails at once, yet the loop still runs to the longer list, so
  // that each missing or extra one is printed and reported.
  bool sameResults = replayed.size() == recording.photos.size();
  bool samePhotos = sameResults;
  nlohmann::ordered_json results = nlohmann::ordered_json::array();
  // A side that has no result at this position becomes JSON null in the report.
  const auto describe = [](const RecordedPhoto* photo) {
    return photo ? nlohmann::ordered_json{{"frame", photo->frame},
                                          {"level", photo->level},
                                          {"score", photo->score},
                                          {"hash", photo->hash}}
                 : nlohmann::ordered_json();
  };
  for (size_t i = 0; i < std::max(replayed.size(), recording.photos.size()); ++i) {
    const RecordedPhoto* before = i < recording.photos.size() ? &recording.photos[i] : nullptr;
    const RecordedPhoto* now = i < replayed.size() ? &replayed[i] : nullptr;
    // A recording without scores is held to its frames and photos alone.
    const bool sameResult = before != nullptr && now != nullptr && before->frame == now->frame &&
                            (before->score < 0 || (before->level == now->level && before->score == now->score));
    // Requires the same result first, so samePhotos can't be true while sameResults is false.
    const bool samePhoto = sameResult && before->hash == now->hash;
    sameResults = sameResults && sameResult;
    samePhotos = samePhotos && samePhoto;
    std::printf(
        "result %zu: recorded level %d score %d at frame %d (photo %s), replayed level %d score %d at frame %d "
        "(photo %s): %s\n",
        i + 1, before ? before->level : 0, before ? before->score : -1, before ? before->frame : -1,
        before ? before->hash.c_str() : "-", now ? now->level : 0, now ? now->score : -1, now ? now->frame : -1,
        now ? now->hash.c_str() : "-",
        !sameResult ? "DIFFERENT"
        : samePhoto ? "the same"
                    : "the same result, another photo");
    results.push_back({{"recorded", describe(before)},
                       {"replayed", describe(now)},
                       {"sameResult", sameResult},
                       {"samePhoto", samePhoto}});
  }
  const nlohmann::ordered_json report{{"frames", recording.frames.size()},
                                      {"results", std::move(results)},
                                      {"sameResults", sameResults},
                                      {"samePhotos", samePhotos}};
  if (!outFolder.empty()) platform::Files::WriteText(outFolder / "replay.json", report.dump(1) + "\n");
  std::printf("replay: %zu frames, %zu results; %s\n", recording.frames.size(), replayed.size(),
              !sameResults  ? "FAILED: the results differ"
              : !samePhotos ? "FAILED: every result as recorded, but the photos differ"
                            : "every result and photo as recorded");
  return sameResults && samePhotos;
}

}  // namespace app
