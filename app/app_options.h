// What the command line of `lipstick` asks for.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {
class Engine;
struct EngineOptions;
}  // namespace platform

namespace app {

// The exit code of every mistake on the command line (an unknown option, a
// missing or malformed value).
inline constexpr int kUsageError = 2;

struct AppOptions {
  int screenWidth = 720;
  int screenHeight = 1280;
  std::string device;                  // a phone profile, such as iphone-x
  std::filesystem::path assetsFolder;  // empty: the built-in assets folder
  std::filesystem::path userFolder;    // empty: the user's XDG folders
  std::string language;                // a language name (English, French, ...); empty: as stored, else the device's
  int level = 1;                       // play: 1-based level to start at
  bool levelChosen = false;            // play: --level was given (else the level reached before)
  std::string stage;                   // snapshot: stage name or build index
  int snapshotLevel = 0;               // snapshot: 1-based level, instead of a stage; 0: none
  int frames = 60;
  bool screens = false;     // demo: also save the screens of each level's moments
  bool finish = false;      // snapshot: finish the level in the first frame
  bool printRules = false;  // check-levels: print the mix rules and do nothing else
  std::filesystem::path out;
  int levels = 1000;                // soak: levels to play
  int every = 100;                  // soak: levels between reports
  std::filesystem::path record;     // play, demo: where to write the recording
  std::filesystem::path recording;  // replay: the recording to play back
  // Headless commands draw only the frames they read; true draws every one.
  bool drawEveryFrame = false;
  // The game shows no ads, neither banner nor interstitials.
  bool noAds = false;
};

// The smallest screen side a command takes; the largest is a texture's.
inline constexpr int kMinScreenSize = 16;
// Parses "WxH"; nullopt when malformed or a side is out of 16..4096 (the
// largest texture a phone takes).
std::optional<std::pair<int, int>> ParseScreenSize(const std::string& text);

// The engine options of a command; only `play` may open a window.
platform::EngineOptions EngineOptionsFor(const AppOptions& options, bool headless = true);
// Makes the language of --lang the player's choice, kept for later starts
// too; call it once the engine exists. Nothing without --lang. False (after
// logging) for a name that is no language or a language without a table:
// the command then ends with status 2, as for any bad option.
bool ApplyLanguage(const AppOptions& options);
// Turns the game's ads off for this run with --no-ads; call it once the engine exists.
void ApplyNoAds(const AppOptions& options);

// False, after saying so on the error stream, when the engine's assets folder
// is missing or has no stages in its build list: no command can run then.
bool HasStages(platform::Engine& engine);

int RunPlay(const AppOptions& options);
int RunDemo(const AppOptions& options);
int RunCheckLevels(const AppOptions& options);
int RunSnapshot(const AppOptions& options);
int RunSoak(const AppOptions& options);
int RunReplay(const AppOptions& options);

}  // namespace app
