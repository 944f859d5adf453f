// What the command line of `lipstick` asks for.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {
struct EngineOptions;
}

namespace app {

struct AppOptions {
  int screenWidth = 720;
  int screenHeight = 1280;
  std::string device;                  // a phone profile, such as iphone-x
  std::filesystem::path assetsFolder;  // empty: the built-in assets folder
  std::filesystem::path userFolder;    // empty: the user's XDG folders
  int level = 1;                       // play: 1-based level to start at
  std::string stage;                   // snapshot: stage name or build index
  int frames = 60;
  std::filesystem::path out;
  // Headless commands draw only the frames they read; true draws every one.
  bool drawEveryFrame = false;
};

// Parses "WxH"; nullopt when malformed or out of 16..16384.
std::optional<std::pair<int, int>> ParseScreenSize(const std::string& text);

// The engine options of a command; only `play` may open a window.
platform::EngineOptions EngineOptionsFor(const AppOptions& options, bool headless = true);

int RunPlay(const AppOptions& options);
int RunDemo(const AppOptions& options);
int RunCheckLevels(const AppOptions& options);
int RunSnapshot(const AppOptions& options);

}  // namespace app
